// Going resident: the starting process leaves a daemon behind and returns to
// the shell. The daemon has a session of its own, no controlling terminal,
// its standard descriptors on /dev/null and SIGHUP and SIGPIPE ignored; its
// memory is the program's, state and all.
#pragma once

namespace vel::resident {

enum class Detached {
  StartingProcess,  // the daemon is running: this process ends with status 0
  Daemon,           // this is the daemon
  Failed,           // no daemon (a fork failed): nothing was left behind
};

// A double fork; the starting process learns from a pipe that the daemon
// is running before it is told so.
Detached Detach();

}  // namespace vel::resident
