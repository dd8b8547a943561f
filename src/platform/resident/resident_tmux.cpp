#include "platform/resident/resident_tmux.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <utility>

extern char** environ;

namespace vel::resident {

namespace {

constexpr size_t kMaxOutput = 1 << 20;  // a captured pane is a few kilobytes

bool ReadNumber(std::string_view text, int& n) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Feeds input to the child and collects its output until it closes it.
std::string Exchange(int toChild, int fromChild, std::string_view input) {
  std::string out;
  size_t sent = 0;
  if (input.empty()) ::close(toChild), toChild = -1;
  while (fromChild >= 0) {
    pollfd fds[2] = {{fromChild, POLLIN, 0}, {toChild, POLLOUT, 0}};
    if (::poll(fds, toChild >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (toChild >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = ::write(toChild, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      if (n <= 0 || sent == input.size()) ::close(toChild), toChild = -1;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[8192];
      const ssize_t n = ::read(fromChild, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (out.size() < kMaxOutput) out.append(buf, static_cast<size_t>(n));
    }
  }
  if (toChild >= 0) ::close(toChild);
  ::close(fromChild);
  return out;
}

// The executable of a running process, while it is still there to run.
std::string ProgramOf(int pid) {
  char path[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return "tmux";
  path[n] = '\0';
  return path[0] == '/' && ::access(path, X_OK) == 0 ? std::string(path) : std::string("tmux");
}

}  // namespace

std::optional<TmuxServer> TmuxServerOf(std::string_view v) {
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
  int gotMajor = 0, gotMinor = 0;
  const auto r = std::from_chars(version.data(), end, gotMajor);
  if (r.ec != std::errc()) return false;
  if (r.ptr != end && *r.ptr == '.') std::from_chars(r.ptr + 1, end, gotMinor);  // "3.3a": the letter is a patch
  return gotMajor > major || (gotMajor == major && gotMinor >= minor);
}

pid_t SpawnTmux(const std::string& program, std::vector<std::string> words, int input, int output) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A pop-up's terminal the program holds must not live on in tmux.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Signals as a new program expects them, whatever the daemon ignores.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed = program[0] == '/' ? ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                                       : ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  if (failed != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

TmuxResult RunTmux(const TmuxServer& server, const std::vector<std::string>& args, std::string_view input) {
  TmuxResult result;
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return result;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]), ::close(in[1]);
    return result;
  }
  std::vector<std::string> words = {"tmux", "-S", server.socketPath};
  words.insert(words.end(), args.begin(), args.end());
  const pid_t pid = SpawnTmux(server.program, std::move(words), in[0], out[1]);
  ::close(in[0]);
  ::close(out[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(out[0]);
    return result;
  }
  result.output = Exchange(in[1], out[0], input);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace vel::resident
