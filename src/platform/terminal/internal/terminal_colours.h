// How an attribute byte of the text screen looks on a terminal. Adapter
// colours are not ANSI colours: adapter 1 is blue, 4 red, 6 brown, and so on.
#pragma once
#include <cstdint>

namespace vel {

enum class ColourDepth {
  None,     // the monochrome adapter: attributes only
  Eight,    // bright foregrounds become bold
  Sixteen,  // sixteen colours or more
};

struct CellStyle {
  int foreground = -1, background = -1;  // terminal colour numbers; -1 with no colour
  bool bold = false, blink = false, reverse = false, underline = false, dim = false;
  bool hidden = false;  // the character is not shown (monochrome black on black)
  bool operator==(const CellStyle&) const = default;
};

// The terminal (ANSI) colour of adapter colour 0-15.
int TerminalColourOf(int adapterColour);
CellStyle StyleOf(uint8_t attribute, ColourDepth depth);

}  // namespace vel
