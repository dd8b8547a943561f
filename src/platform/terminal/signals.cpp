#include "platform/terminal/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vel::signals {

namespace {
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// How long a signal may wait for the program to reach its next input wait
// before the handler restores the terminal on its own.
constexpr unsigned kGraceSeconds = 1;
constexpr size_t kMaxRestoreBytes = 512;

int wakeRead = -1, wakeWrite = -1;
volatile sig_atomic_t pendingEnd = 0;
volatile sig_atomic_t pendingStop = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t polling = 0;
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t inHandler = 0;
void (*beforeEnd)() = nullptr;

// The emergency restore, prepared outside the handlers.
char restoreBytes[kMaxRestoreBytes];
size_t restoreLength = 0;
int restoreFd = -1;
termios restoreModes;
bool haveRestoreModes = false;

void Wake() {
  const int saved = errno;
  const char b = 1;
  [[maybe_unused]] ssize_t n = write(wakeWrite, &b, 1);  // a full pipe is awake already
  errno = saved;
}

// Async-signal-safe: write(), tcsetattr() and nothing else.
void RestoreNow() {
  if (!armed) return;
  armed = 0;
  size_t done = 0;
  while (done < restoreLength) {
    const ssize_t n = write(restoreFd, restoreBytes + done, restoreLength - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (haveRestoreModes) tcsetattr(restoreFd, TCSADRAIN, &restoreModes);
}

void OnEndSignal(int sig) {
  inHandler = 1;
  if (!armed) EndBy(sig);  // the terminal is the user's own again: nothing to put back
  if (pendingEnd != 0) {   // the first one was not taken in time
    RestoreNow();
    EndBy(pendingEnd);
  }
  pendingEnd = sig;
  Wake();
  if (!polling) alarm(kGraceSeconds);
  inHandler = 0;
}

void CatchStop();

// SIGTSTP's default action, with the handler back in place once continued.
void StopByDefault() {
  const int saved = errno;
  signal(SIGTSTP, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  CatchStop();
  errno = saved;
}

void OnStopSignal(int) {
  // Nothing of the terminal is held (or only a peer's, which is not stopped):
  // the stop is the default one.
  if (!armed || restoreFd < 0) return StopByDefault();
  pendingStop = 1;
  Wake();
  if (!polling) alarm(kGraceSeconds);
}

void OnContinue(int) {
  continued = 1;
  Wake();
}

void OnGraceOver(int) {
  if (pendingEnd != 0) {
    inHandler = 1;
    RestoreNow();
    EndBy(pendingEnd);
  }
  if (pendingStop == 0) return;
  pendingStop = 0;
  RestoreNow();  // disarms: the backend sets the terminal up again
  StopByDefault();
}

void OnResize(int) {
  resized = 1;
  Wake();
}

void Catch(int sig, void (*handler)(int), bool unlessIgnored) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  // A signal ignored when the program started (nohup) stays ignored.
  if (unlessIgnored && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int s : kEndSignals) sigaddset(&sa.sa_mask, s);
  sigaddset(&sa.sa_mask, SIGALRM);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

void CatchStop() { Catch(SIGTSTP, OnStopSignal, true); }
}  // namespace

int Install() {
  if (wakeRead >= 0) return wakeRead;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  for (int s : kEndSignals) Catch(s, OnEndSignal, true);
  Catch(SIGALRM, OnGraceOver, false);
  Catch(SIGWINCH, OnResize, false);
  CatchStop();
  Catch(SIGCONT, OnContinue, false);
  return wakeRead;
}

void ArmRestore(int fd, const std::string& bytes, const termios* modes) {
  armed = 0;
  restoreLength = std::min(bytes.size(), kMaxRestoreBytes);
  std::memcpy(restoreBytes, bytes.data(), restoreLength);
  restoreFd = fd;
  haveRestoreModes = modes != nullptr;
  if (modes) restoreModes = *modes;
  armed = 1;
}

void DisarmRestore() { armed = 0; }

void SetPolling(bool on) { polling = on ? 1 : 0; }

int PendingEnd() { return pendingEnd; }

bool ResizePending() { return resized != 0; }

bool TakeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

void DrainWakePipe() {
  char buf[64];
  while (wakeRead >= 0 && read(wakeRead, buf, sizeof buf) > 0) {
  }
}

bool TakeStop() {
  if (!pendingStop) return false;
  pendingStop = 0;
  return true;
}

void StopHere() { StopByDefault(); }

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

bool StopOrContinuePending() { return pendingStop != 0 || continued != 0; }

void CancelGrace() { alarm(0); }

void SetBeforeEnd(void (*step)()) { beforeEnd = step; }

void EndBy(int sig) {
  if (!inHandler && beforeEnd != nullptr) {
    void (*step)() = beforeEnd;
    beforeEnd = nullptr;
    step();
  }
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);
}

}  // namespace vel::signals
