// Signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT), the stop
// and continue signals (SIGTSTP, SIGCONT) and the window-size signal. The
// keyboard sends none of them (the terminal is in raw mode, so Ctrl+C,
// Ctrl+Z and Ctrl+Backslash are keys); they come from outside. A handler only notes the
// signal and wakes the poll through a pipe; the terminal backend then puts
// the terminal back and ends the process with the signal's own default
// action, or stops it and takes the terminal again when it is continued.
//
// When that cannot happen in time (a second signal while the first is still
// pending, or the program not waiting for input within a grace period), the
// handler restores the terminal itself from a prepared byte string and the
// saved terminal modes, using only async-signal-safe calls. A stop taken that
// way leaves the backend a continuation to take: the terminal must be set up
// and drawn again.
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
// Whether a stop (SIGTSTP) waits to be taken; taking it clears it.
bool TakeStop();
// Stops the process as SIGTSTP's default action does, and returns once it
// is continued.
void StopHere();
// Whether the process was continued (SIGCONT) since the last call: the
// terminal may have been changed meanwhile and must be set up and drawn again.
bool TakeContinued();
// Whether a stop or a continuation waits to be taken (the poll must not sleep).
bool StopOrContinuePending();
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
