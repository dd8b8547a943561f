/*
 * Starts child programs with posix_spawn, exchanges data with them over pipes and reaps them.
 * RunChild makes the pipes, hands the child's ends to StartChild, lets Exchange move the data and
 * ends with WaitForChild, all against one monotonic deadline. StartChild and WaitForChild also
 * work as a pair on their own: each pid from the first needs the second, or the ended child stays
 * a zombie.
 */
#include "platform/core/child_process.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

extern char** environ;

namespace vel {

namespace {

// The monotonic clock keeps deadlines right when the system time is set during a wait.
int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Never negative, because poll takes a negative timeout as no limit.
int LeftMs(int64_t deadline) { return int(std::max<int64_t>(0, deadline - MonotonicMs())); }

// The pointers lead into the strings of words, which must outlive the result and stay unchanged.
// The closing null marks the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (std::string& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

// The duplicate made by dup2 does not carry close-on-exec, so a pipe end survives the exec as
// descriptor to while the original is closed.
void Wire(posix_spawn_file_actions_t& actions, int from, int to) {
  if (from >= 0)
    posix_spawn_file_actions_adddup2(&actions, from, to);
  else
    posix_spawn_file_actions_addopen(&actions, to, "/dev/null", to == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
}

// Whether the child ended within timeoutMs; true also where the kernel
// cannot say (no pidfd), so that the caller waits for it.
bool EndsWithin(pid_t pid, int timeoutMs) {
  // A pidfd becomes readable when the process ends. Polling it does not reap the child, so waitpid
  // can still collect the status.
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return true;
  const int64_t deadline = MonotonicMs() + timeoutMs;
  pollfd p{fd, POLLIN, 0};
  int r;
  // The time left is worked out again after each interruption, so signals cannot stretch the wait.
  do r = ::poll(&p, 1, LeftMs(deadline));
  while (r < 0 && errno == EINTR);
  ::close(fd);
  return r > 0;
}

// Feeds input to the child, collects its output until it closes it or the
// deadline (negative: none) passes.
void Exchange(int toChild, int fromChild, std::string_view input, int64_t deadline, size_t maxOutput,
              std::string& out) {
  size_t sent = 0;
  while (fromChild >= 0) {
    const int timeout = deadline < 0 ? -1 : LeftMs(deadline);
    if (timeout == 0) break;
    pollfd fds[2] = {{fromChild, POLLIN, 0}, {toChild, POLLOUT, 0}};
    const int r = ::poll(fds, toChild >= 0 ? 2 : 1, timeout);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    if (toChild >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = ::write(toChild, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      // Closing the pipe gives the child end of file on its input, and -1 takes the descriptor out
      // of later polls.
      if (n <= 0 || sent == input.size()) ::close(toChild), toChild = -1;
    }
    // A hang-up may come without POLLIN; the read then returns 0 and ends the loop.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[8192];
      const ssize_t n = ::read(fromChild, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Output past the limit is still read but thrown away, so the child does not stall on a full
      // pipe. With maxOutput 10000, two reads of 8192 bytes add 8192 and then 1808.
      if (out.size() < maxOutput) out.append(buf, std::min(static_cast<size_t>(n), maxOutput - out.size()));
    }
  }
  if (toChild >= 0) ::close(toChild);
}

}  // namespace

pid_t StartChild(const ChildProgram& program) {
  if (program.words.empty()) return -1;
  // A copy, because argv needs writable characters and program is const.
  std::vector<std::string> words = program.words;
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> entries;
  std::vector<char*> envp;
  if (program.environment != nullptr) {
    entries = *program.environment;
    envp = Pointers(entries);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order added: the caller's descriptors must be in
  // place before the closefrom below closes everything above standard error.
  Wire(actions, program.input, STDIN_FILENO);
  Wire(actions, program.output, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A terminal or socket this process holds must not live on in the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGHUP);
  // Blocked and ignored signals are inherited through exec, so both the mask and the two
  // dispositions are set explicitly.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char** env = program.environment != nullptr ? envp.data() : environ;
  pid_t pid = -1;
  const std::string& what = program.path.empty() ? words[0] : program.path;
  const char* name = what.c_str();
  const int failed = what.find('/') != std::string::npos
                         ? ::posix_spawn(&pid, name, &actions, &attr, argv.data(), env)
                         : ::posix_spawnp(&pid, name, &actions, &attr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns an error number rather than setting errno; pid counts only when that is 0.
  return failed != 0 ? -1 : pid;
}

int WaitForChild(pid_t pid, int timeoutMs) {
  // For kill and waitpid, zero and negative values mean process groups or any child, not one
  // process.
  if (pid <= 0) return -1;
  // The child is not yet reaped, so its pid cannot have passed to another process.
  if (timeoutMs >= 0 && !EndsWithin(pid, timeoutMs)) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildRun RunChild(ChildProgram program, std::string_view input, int timeoutMs, size_t maxOutput) {
  ChildRun run;
  const int64_t deadline = timeoutMs < 0 ? -1 : MonotonicMs() + timeoutMs;
  int in[2] = {-1, -1}, out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  if (!input.empty() && ::pipe2(in, O_CLOEXEC) != 0) {
    ::close(out[0]), ::close(out[1]);
    return run;
  }
  program.input = in[0];
  program.output = out[1];
  const pid_t pid = StartChild(program);
  // The parent gives up its copies of the child's ends. While it held the write end of the output
  // pipe, Exchange would never see end of file.
  if (in[0] >= 0) ::close(in[0]);
  ::close(out[1]);
  if (pid < 0) {
    if (in[1] >= 0) ::close(in[1]);
    ::close(out[0]);
    return run;
  }
  run.started = true;
  Exchange(in[1], out[0], input, deadline, maxOutput, run.output);
  ::close(out[0]);
  // The child may close its output and run on, so it gets only what is left of the same deadline;
  // with nothing left, a child still running is killed at once.
  run.status = WaitForChild(pid, deadline < 0 ? -1 : LeftMs(deadline));
  return run;
}

}  // namespace vel
