/*
 * Scans linearly with both end columns inclusive: 17 to 19 covers three cells.
 */
#include "ui/hot_spots.h"

namespace vel {

Key KeyAtSpot(std::span<const HotSpot> spots, int row, int column) {
  for (const HotSpot& s : spots)
    if (s.row == row && column >= s.firstColumn && column <= s.lastColumn) return s.key;
  return {};
}

}  // namespace vel
