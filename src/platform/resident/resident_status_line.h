// A line of tmux's status line as the client shows it, drawn from its
// expanded format (`#{E:status-format[N]}`): text with "#[...]" style
// directives. The line is filled with the status style; the left part
// starts at the first column, the right part ends at the last, the centre
// part stands in the middle, and the window list follows the part whose
// alignment it was given. What does not fit is cut at the line's end.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/resident/resident_capture.h"

namespace vel::resident {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

std::vector<Cell> DrawStatusLine(std::string_view expanded, const Pen& statusStyle, int width);

}  // namespace vel::resident
