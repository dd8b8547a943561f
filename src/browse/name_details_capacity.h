// The message shown instead of the name details form when no contact can be
// added: every key entry from 2 to 800 is in use, or no record number is free.
#pragma once
#include "ui/ui_state.h"

namespace vel {

// Two beeps, the two lines for 3 seconds that no key cuts short, then up to 5
// seconds more that a key press ends (the key stays for the list, which
// flushes it). The screen is as before when it returns.
void ShowCapacityMessage(Ui& ui);

}  // namespace vel
