// What the list screen keeps between calls, and the window geometry that the
// screens opened from it place their own windows by.
#pragma once
#include <cstdint>
#include <string>

#include "browse/list_geometry.h"

namespace vel {

struct ListState {
  // The key entry index highlighted when the list last returned (0: none),
  // the scroll offset of its last drawing and the data file it showed. They
  // bring the list back on the same index after every action.
  int16_t rememberedIndex = 0;   // RememberedIndex
  int16_t rememberedOffset = 0;  // RememberedOffset
  std::string listFileName;      // ListFileName

  // The list window's borders, as the list screen sets them at every call.
  int16_t listTop = list_window::kTop, listBottom = list_window::kBottom;
  int16_t listLeft = list_window::kLeft, listRight = list_window::kRight;
};

}  // namespace vel
