/*
 * Splits $TMUX into a socket path and a pid, finds the executable behind that pid, and uses both
 * to run tmux commands. TmuxServerOf fills the TmuxServer that RunTmux reads later: its program is
 * the file to execute, its socket path the word after -S. RunTmux collects the output of a child,
 * while SpawnTmux leaves input and output on the caller's descriptors.
 */
#include "platform/resident/resident_tmux.h"

#include <unistd.h>

#include <charconv>
#include <utility>

#include "platform/core/child_process.h"

namespace vel::resident {

namespace {

constexpr size_t kMaxOutput = 1 << 20;  // a captured pane is a few kilobytes

bool ReadNumber(std::string_view text, int& n) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a number: "12x" is refused, though n already holds 12 by then.
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The executable of a running process, while it is still there to run.
std::string ProgramOf(int pid) {
  char path[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return "tmux";
  // readlink writes no terminator, so one byte of path was held back for it.
  path[n] = '\0';
  // Linux shows a replaced binary as "/usr/bin/tmux (deleted)"; access fails on that name and the
  // bare "tmux" is used.
  return path[0] == '/' && ::access(path, X_OK) == 0 ? std::string(path) : std::string("tmux");
}

}  // namespace

std::optional<TmuxServer> TmuxServerOf(std::string_view v) {
  // Split from the right, so a comma within the socket path stays there: "/tmp/a,b,42,0" gives
  // "/tmp/a,b" and 42.
  const size_t sessionComma = v.rfind(',');
  if (sessionComma == std::string_view::npos || sessionComma == 0) return std::nullopt;
  const size_t pidComma = v.rfind(',', sessionComma - 1);
  if (pidComma == std::string_view::npos || pidComma == 0) return std::nullopt;
  TmuxServer s;
  s.socketPath = std::string(v.substr(0, pidComma));
  if (s.socketPath[0] != '/' || !ReadNumber(v.substr(pidComma + 1, sessionComma - pidComma - 1), s.pid) ||
      s.pid <= 0)
    return std::nullopt;
  s.program = ProgramOf(s.pid);
  return s;
}

bool VersionAtLeast(std::string_view version, int major, int minor) {
  if (version == "master") return true;
  if (version.substr(0, 5) == "next-") version.remove_prefix(5);
  const char* end = version.data() + version.size();
  // gotMinor stays 0 when no minor number follows, so "3" counts as 3.0.
  int gotMajor = 0, gotMinor = 0;
  const auto r = std::from_chars(version.data(), end, gotMajor);
  if (r.ec != std::errc()) return false;
  if (r.ptr != end && *r.ptr == '.') std::from_chars(r.ptr + 1, end, gotMinor);  // "3.3a": the letter is a patch
  return gotMajor > major || (gotMajor == major && gotMinor >= minor);
}

pid_t SpawnTmux(const std::string& program, std::vector<std::string> words, int input, int output) {
  ChildProgram child;
  child.words = std::move(words);
  child.path = program;
  child.input = input;
  child.output = output;
  return StartChild(child);
}

TmuxResult RunTmux(const TmuxServer& server, const std::vector<std::string>& args, std::string_view input) {
  ChildProgram child;
  child.words = {"tmux", "-S", server.socketPath};
  child.words.insert(child.words.end(), args.begin(), args.end());
  child.path = server.program;
  ChildRun run = RunChild(std::move(child), input, -1, kMaxOutput);
  return {run.started && run.status == 0, std::move(run.output)};
}

}  // namespace vel::resident
