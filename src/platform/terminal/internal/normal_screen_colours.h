// Rows of cells as text for the normal screen of a terminal, in their
// colours: ECMA-48 SGR sequences, which every terminal with colours knows,
// since curses has let go of the terminal by then.
#pragma once
#include <string>
#include <vector>

#include "platform/core/io.h"
#include "platform/terminal/internal/terminal_colours.h"

namespace vel {

// Each row from column 1, its cells in their attributes, the attributes
// reset and a new line at its end; trailing blanks in light grey on black
// dropped. utf8 false gives the ASCII stand-ins.
std::string ColouredNormalText(const std::vector<NormalRow>& rows, ColourDepth depth, bool utf8);

}  // namespace vel
