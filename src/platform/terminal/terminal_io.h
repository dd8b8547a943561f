// The terminal backend: presents the text screen through ncursesw, decodes
// keys and xterm mouse presses into the key model, and always puts the
// terminal back (normal end, run-time error, SIGTERM, SIGHUP, SIGINT).
//
// The alternate screen is entered when the screen is first presented, not
// before: what comes earlier (the usage text) is ordinary output on the
// user's own screen.
#pragma once
#include <memory>

#include "platform/core/io.h"

namespace vel {

// The backend on the process's own terminal (standard input and output).
std::unique_ptr<Io> OpenTerminal();
// The backend on given descriptors, with a given terminal type (null: $TERM).
std::unique_ptr<Io> OpenTerminalOn(int inFd, int outFd, const char* termType);
// Whether the program has asked this terminal display for mouse presses (a
// display of another backend: no). A pop-up's display is asked the same
// as the display the program started on.
bool MouseAsked(const Io& display);

}  // namespace vel
