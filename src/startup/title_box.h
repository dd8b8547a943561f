// The title box: shown at start-up and, from the options menu, as the About
// box. It does not remove itself; the caller restores the screen.
#pragma once
#include <cstdint>

#include "startup/app_state.h"

namespace vel {

// Draws the box in rows 6 to 16, columns 15 to 65, then waits up to 5
// seconds for a key (which stays in the keyboard buffer), and then, when
// extraDelay is 0 or more, that many seconds more that no key cuts short.
void ShowTitleBox(App& app, int16_t extraDelay);

}  // namespace vel
