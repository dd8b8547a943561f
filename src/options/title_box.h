// The title box: shown at start-up and, from the options menu, as the About
// box. It does not remove itself; the caller restores the screen.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ui_state.h"

namespace vel {

// What the box says of the program: set at start-up.
struct TitleFacts {
  std::string productName;
  std::string versionText;
  std::string hotKeyText;  // the hot key of the resident copy, as shown
  bool installed = false;  // going resident: the "Installed." line shows
};

// Draws the box in rows 6 to 16, columns 15 to 65, then waits up to 5
// seconds for a key (which stays in the keyboard buffer), and then, when
// extraDelay is 0 or more, that many seconds more that no key cuts short.
void ShowTitleBox(Ui& ui, const TitleFacts& facts, int16_t extraDelay);

}  // namespace vel
