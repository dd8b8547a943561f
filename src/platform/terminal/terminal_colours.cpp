#include "platform/terminal/internal/terminal_colours.h"

namespace vel {

namespace {
// Adapter order: black, blue, green, cyan, red, magenta, brown, light grey.
constexpr int kAnsiOfAdapter[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The monochrome adapter draws attributes, not colours: a light background
// is reverse video, foreground 1 on black is underlined, bit 3 is bright.
CellStyle MonochromeStyle(int fg, int bg) {
  CellStyle s;
  if (bg != 0) {
    s.reverse = true;
  } else if ((fg & 7) == 1) {
    s.underline = true;
  } else if (fg == 0) {
    s.hidden = true;
  }
  if (fg == 8 && bg == 0) {
    s.dim = true;  // the window shadow: kept readable, but dark
  } else if (fg & 8) {
    s.bold = true;
  }
  return s;
}
}  // namespace

int TerminalColourOf(int adapterColour) {
  return kAnsiOfAdapter[adapterColour & 7] + ((adapterColour & 8) ? 8 : 0);
}

CellStyle StyleOf(uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellStyle s;
  if (depth == ColourDepth::None) {
    s = MonochromeStyle(fg, bg);
  } else if (depth == ColourDepth::Eight) {
    s.foreground = TerminalColourOf(fg & 7);
    s.bold = (fg & 8) != 0;
  } else {
    s.foreground = TerminalColourOf(fg);
  }
  if (depth != ColourDepth::None) s.background = TerminalColourOf(bg);
  s.blink = (attribute & 0x80) != 0;
  return s;
}

}  // namespace vel
