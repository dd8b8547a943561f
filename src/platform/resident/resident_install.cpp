// Going resident and being removed: the lock, the socket, the hot key's
// binding (the one it had before saved and put back) and the detach.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/resident/resident_binding.h"
#include "platform/resident/internal/resident_daemon.h"
#include "platform/resident/resident_lock.h"
#include "platform/resident/resident_saved_keys.h"
#include "platform/resident/internal/resident_layer.h"
#include "platform/resident/resident_socket.h"
#include "platform/core/run_time_error.h"
#include "platform/terminal/signals.h"

namespace vel::resident {

TmuxResident* TmuxResident::endingCopy = nullptr;

void TmuxResident::RemoveBeforeEnd() {
  if (endingCopy == nullptr) return;
  StopWatch(endingCopy->watch_);
  endingCopy->Uninstall();
}

namespace {

std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

void TmuxResident::TakeLock() {
  if (lockFd_ >= 0 || !MakePrivateDirectoryFor(paths_.directory)) return;
  lockFd_ = TakeLockFile(paths_.lock);
}

void TmuxResident::DropLock() { DropLockFile(lockFd_, paths_.lock); }

// A socket file whose copy is gone is removed; one that answers belongs to
// a live copy and stays.
bool TmuxResident::OpenSocket() {
  int probe = ConnectTo(paths_.socket);
  if (probe >= 0) {
    CloseFd(probe);
    return false;
  }
  if (errno == ECONNREFUSED) ::unlink(paths_.socket.c_str());
  listenFd_ = ListenAt(paths_.socket);
  return listenFd_ >= 0;
}

// Each hot key's binding is saved and then bound to the pop-up. One that a
// gone copy of this program left behind is not the user's: what that copy
// had saved (its keys file) is taken instead. The saved bindings go to this
// copy's keys file, so that they can be put back should it go without
// un-installing (killed).
bool TmuxResident::BindHotKey() {
  const std::string clientName = FileNameOf(paths_.client);
  const std::string command = PopupBinding(paths_.client, paths_.socket);
  const SavedBindings left = ReadKeysFile(paths_.keys);
  for (const std::string& key : keyNames_) {
    TmuxResult before = RunTmux(server_, {"list-keys", "-T", "root", key});
    if (!before.ran || before.output.find(clientName) != std::string::npos) before.output = SavedBindingOf(left, key);
    saved_.emplace_back(key, before.output);
    if (!RunTmux(server_, {"bind-key", "-T", "root", key, "run-shell", "-C", command}).ran) return false;
  }
  WriteKeysFile(paths_.keys, saved_);
  return true;
}

bool TmuxResident::Install() {
  if (!haveHotKey_ || keyNames_.empty()) return false;
  TakeLock();
  if (lockFd_ < 0 || !OpenSocket()) return false;
  if (!BindHotKey()) {
    Uninstall();
    return false;
  }
  return true;
}

// A key bound since by another program keeps that binding.
void TmuxResident::Uninstall() {
  for (const auto& [key, line] : saved_) {
    if (!KeyLeadsHere(key)) continue;
    if (line.empty())
      RunTmux(server_, {"unbind-key", "-T", "root", key});
    else
      RunTmux(server_, {"source-file", "-"}, line);
  }
  saved_.clear();
  if (listenFd_ >= 0) {
    ::unlink(paths_.socket.c_str());
    ::unlink(paths_.keys.c_str());
  }
  CloseFd(listenFd_);
  control_.Close();
}

bool TmuxResident::KeyLeadsHere(const std::string& key) {
  const TmuxResult now = RunTmux(server_, {"list-keys", "-T", "root", key});
  return now.ran && now.output.find(FileNameOf(paths_.client)) != std::string::npos &&
         now.output.find(FileNameOf(paths_.socket)) != std::string::npos;
}

// Every hot key still leads to this copy's client and socket.
bool TmuxResident::BindingsLeadHere() {
  for (const auto& entry : saved_)
    if (!KeyLeadsHere(entry.first)) return false;
  return true;
}

void TmuxResident::GoResident(Io*& display) {
  // From here a tmux that ends early must not end this process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!Install()) {
    DropLock();
    RaiseError(kErrIllegalArgument, "cannot go resident");
  }
  display->ReleaseDisplay();
  asleepDisplay_ = display;
  switch (Detach()) {
    case Detached::Failed:
      Uninstall();
      DropLock();
      RaiseError(kErrIllegalArgument, "cannot go resident: no background process");
    case Detached::StartingProcess:
      // The daemon has the socket and the keys file now; this process only
      // lets go.
      DropLock();
      CloseFd(listenFd_);
      saved_.clear();
      throw ProgramEnd{0};
    case Detached::Daemon: BecomeAsleep(); return;
  }
}

// The daemon's set-up: the lock is the starting process's to drop, the
// server is watched, a signal only wakes the sleep, and the memory of
// start-up goes back to the system.
void TmuxResident::BecomeAsleep() {
  CloseFd(lockFd_);  // the starting process's to remove and let go
  // A pidfd becomes readable when the server ends (and is close-on-exec).
  serverPidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, server_.pid, 0));
  wakeFd_ = signals::Install();
  // Armed with nothing to put back: an ending signal is only noted, and the
  // sleep takes it (the socket and the binding go with the copy). Taken in
  // a pop-up, the terminal backend ends the copy: the binding goes first.
  signals::ArmRestore(-1, {}, nullptr);
  endingCopy = this;
  signals::SetBeforeEnd(RemoveBeforeEnd);
  // The size of a pop-up comes from its terminal, never from the starting shell.
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  ::malloc_trim(0);
}

}  // namespace vel::resident
