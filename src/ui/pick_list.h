// The pick list: a framed window titled "File Selection" over a list of
// texts, with a cursor moved by keys or the mouse and scrolling past eleven
// rows. It draws over the screen and leaves it so; the caller saves and
// restores the screen around the call.
#pragma once
#include <string>
#include <vector>

#include "ui/ui_state.h"

namespace vel {

// items: the texts, first item first; the list ends at the first empty text
// (or at the end of the vector). Returns the chosen item exactly as given, or
// an empty text for Esc. An item whose last character is the check mark (251)
// is drawn blinking. Colours: the frame, accent, hot, text and back colours
// of the scheme in force.
std::string PickList(Ui& ui, const std::vector<std::string>& items);

}  // namespace vel
