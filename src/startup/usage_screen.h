// The usage screen: the list of options, printed as ordinary output on the
// user's own screen (not in a window), followed by the rising sweep.
#pragma once
#include <string>

#include "startup/app_state.h"

namespace vel {

// The lines of the usage screen, each ended by a new line (code page 437).
std::string UsageText(const StartupState& st);
// The lines printed from column 1 of the cursor's row, then the sweep.
void ShowUsageScreen(App& app);

}  // namespace vel
