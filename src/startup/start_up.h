// The program entry: start-up, then the main loop.
#pragma once
#include <string>

#include "platform/core/environment.h"
#include "startup/app_state.h"

namespace vel {

// Whether a resident-service layer is there to go resident with. Without one
// the program runs as with "/NOTSR".
bool ResidentLayerAvailable(const App& app);

// The start-up steps, run under the module error handler: every run-time
// error and every C++ exception that escapes them shows the error window.
// Never returns; the program ends by ProgramEnd (or TerminalGone).
[[noreturn]] void StartUp(App& app, const std::string& commandTail, const Environment& env);

// The whole program on app's backend: StartUp and the outermost catch.
// Returns the exit status.
int RunStartUp(App& app, const std::string& commandTail, const Environment& env);

// main: the terminal, the environment and the command line of this process.
// The display is always given back before it returns.
int RunProgram(int argc, char** argv);

}  // namespace vel
