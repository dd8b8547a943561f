/*
 * Splits the process by two forks: Detach returns Daemon in the grandchild and StartingProcess in
 * the caller, once the grandchild has sent one byte through a pipe to say that its set-up is done.
 */
#include "platform/resident/internal/resident_daemon.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vel::resident {

namespace {

constexpr char kRunning = 'R';

void BecomeDaemon() {
  std::signal(SIGHUP, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    if (null > 2) ::close(null);
  }
}

}  // namespace

Detached Detach() {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return Detached::Failed;
  const pid_t first = ::fork();
  if (first < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return Detached::Failed;
  }
  if (first == 0) {
    ::close(ready[0]);
    // The session leader forks once more, so that the daemon can never
    // gain a controlling terminal.
    ::setsid();
    const pid_t second = ::fork();
    // _exit leaves alone the exit handlers and unflushed stdio buffers inherited from the caller.
    if (second != 0) ::_exit(second < 0 ? 1 : 0);
    BecomeDaemon();
    [[maybe_unused]] const ssize_t n = ::write(ready[1], &kRunning, 1);
    ::close(ready[1]);
    return Detached::Daemon;
  }
  ::close(ready[1]);
  int status = 0;
  while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
  char got = 0;
  ssize_t n;
  // If the daemon ends before it writes, the last write end closes, read returns 0 and the result
  // is Failed.
  do n = ::read(ready[0], &got, 1);
  while (n < 0 && errno == EINTR);
  ::close(ready[0]);
  return n == 1 && got == kRunning ? Detached::StartingProcess : Detached::Failed;
}

}  // namespace vel::resident
