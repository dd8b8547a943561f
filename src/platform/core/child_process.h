// Running another program: started directly (never through a shell), its
// standard input and output on descriptors the caller gives, its errors on
// /dev/null, and nothing else of this process's descriptors. The printer's
// spooler commands and every tmux command go through here.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace vel {

struct ChildProgram {
  // The program and its arguments, the first its name as it sees it.
  std::vector<std::string> words;
  // What runs: a path with a "/" as it is, any other name looked for on
  // PATH; empty: the first of words.
  std::string path;
  int input = -1;   // its standard input; -1: /dev/null
  int output = -1;  // its standard output; -1: /dev/null
  // "NAME=value" entries; null: this process's environment.
  const std::vector<std::string>* environment = nullptr;
};

// Starts the program with an empty signal mask and SIGPIPE and SIGHUP at
// their defaults, whatever this process blocks or ignores. Its pid, or -1
// when it cannot be started (no such program, say).
pid_t StartChild(const ChildProgram& program);

// Waits for a child of this process to end, at most timeoutMs (negative:
// as long as it takes); one still running then is killed and reaped. Its
// exit status, or -1 when it did not end by exit. Where the kernel has no
// pidfd (before 5.3) the wait has no limit.
int WaitForChild(pid_t pid, int timeoutMs);

struct ChildRun {
  bool started = false;
  int status = -1;     // as WaitForChild gives it
  std::string output;  // its standard output, at most maxOutput bytes of it
};

// Runs the program to its end, input fed to its standard input (empty:
// /dev/null) and its standard output read back, through pipes that are
// close-on-exec. With timeoutMs >= 0 a program that has not ended by then
// is killed. program.input and program.output are not used.
ChildRun RunChild(ChildProgram program, std::string_view input, int timeoutMs, size_t maxOutput);

}  // namespace vel
