// What the list screen keeps between calls, and the window geometry that the
// screens opened from it place their own windows by.
#pragma once
#include <cstdint>
#include <string>

namespace vel {

struct ListState {
  // The key entry index highlighted when the list last returned (0: none),
  // the scroll offset of its last drawing and the data file it showed. They
  // bring the list back on the same index after every action.
  int16_t rememberedIndex = 0;   // RememberedIndex
  int16_t rememberedOffset = 0;  // RememberedOffset
  std::string listFileName;      // ListFileName

  // The list window: borders at rows 6 and 21, columns 21 and 60.
  int16_t listTop = 6, listBottom = 21, listLeft = 21, listRight = 60;
};

}  // namespace vel
