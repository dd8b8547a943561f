// The terminal backend: presents the text screen through ncursesw, decodes
// keys and xterm mouse presses into the key model, and always puts the
// terminal back (normal end, run-time error, SIGTERM, SIGHUP, SIGINT).
#pragma once
#include <memory>

#include "platform/io.h"

namespace vel {

// The backend on the process's own terminal (standard input and output).
std::unique_ptr<Io> OpenTerminal();

}  // namespace vel
