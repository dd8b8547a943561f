// Signals that end the program (SIGTERM, SIGHUP, SIGINT) and the window-size
// signal. A handler only notes the signal and wakes the poll through a pipe;
// the terminal backend then puts the terminal back and ends the process with
// the signal's own default action.
//
// When that cannot happen in time (a second signal while the first is still
// pending, or the program not waiting for input within a grace period), the
// handler restores the terminal itself from a prepared byte string and the
// saved terminal modes, using only async-signal-safe calls.
#pragma once
#include <string>
#include <termios.h>

namespace vel::signals {

// Installs the handlers (before curses starts, so it keeps out of them) and
// returns the read end of the wake-up pipe. Later calls return the same pipe.
int Install();

// The emergency restore: bytes written to fd, then the modes set back.
// Disarmed while the program holds no terminal.
void ArmRestore(int fd, const std::string& bytes, const termios* modes);
void DisarmRestore();

// Bracket the poll of the input wait: a signal that comes while the program
// is not polling starts the grace period.
void SetPolling(bool polling);

// The pending ending signal, 0 for none.
int PendingEnd();
// Whether the window size changed since the last TakeResize.
bool ResizePending();
bool TakeResize();
void DrainWakePipe();

// The pending signal is being taken: no emergency restore behind the back of
// the orderly one.
void CancelGrace();

// Ends the process as the signal's default action does (re-raised), and
// with status 128 + sig should that ever return.
[[noreturn]] void EndBy(int sig);

// A last step of an end by signal that the program takes in its own course
// (not inside a handler, where only the terminal is put back): a resident
// copy removes its hot key's binding there. Runs once; null for none.
void SetBeforeEnd(void (*step)());

}  // namespace vel::signals
