// Talking to the tmux server the program runs in: its socket and pid from
// $TMUX, and tmux commands run directly (never through a shell) against that
// socket, with their output read back.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::resident {

struct TmuxServer {
  std::string socketPath;
  int pid = 0;
  // The server's own program, by its absolute path, so that no search of
  // PATH is made for each command; "tmux" (searched) where it cannot be seen.
  std::string program = "tmux";
};

// $TMUX is "socket,pid,session"; none when it is not of that form. The
// program is the server's when /proc shows it.
std::optional<TmuxServer> TmuxServerOf(std::string_view tmuxVariable);

// Whether a tmux version ("3.3a", "3.2", "next-3.4", "master") is at least
// major.minor; an unreadable one is not.
bool VersionAtLeast(std::string_view version, int major, int minor);

struct TmuxResult {
  bool ran = false;  // the command started and ended with status 0
  std::string output;
};

// `tmux -S socket args...`, input on its standard input. Nothing of this
// process's descriptors but the pipes reaches it.
TmuxResult RunTmux(const TmuxServer& server, const std::vector<std::string>& args, std::string_view input = {});

// Starts the server's program with these words (the first is its name),
// standard input and output on the descriptors given, as StartChild does
// (platform/core/child_process.h); -1 when it cannot be started.
int SpawnTmux(const std::string& program, std::vector<std::string> words, int input, int output);

}  // namespace vel::resident
