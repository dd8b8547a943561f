// The main loop: one activation per pass, and the end of the program.
#pragma once
#include "startup/app_state.h"

namespace vel {

// Runs the activations; leaves only through the end of the program.
void MainLoop(App& app);
// The end of the program: the user's screen and cursor back, the keyboard
// flushed, then the program ends with status 0 (ProgramEnd). Resident, the
// end is EndResident: a removal the layer refuses returns, the copy asleep.
void EndOfProgram(App& app);

}  // namespace vel
