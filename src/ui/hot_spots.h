// Presses on the key names printed in a legend, on scroll arrows and the
// like, turned into the keys those places stand for. A screen lists its
// places once, as a table, and asks with the cell of a press.
#pragma once
#include <span>

#include "platform/core/key.h"

namespace vel {

// The cells of one row from firstColumn to lastColumn stand for key.
struct HotSpot {
  int row;
  int firstColumn;
  int lastColumn;
  Key key;
};

// The key of the first spot that holds the cell, or no key.
Key KeyAtSpot(std::span<const HotSpot> spots, int row, int column);

}  // namespace vel
