// The user's screen under the pop-up: the text of a tmux pane as
// `capture-pane -p -e` prints it (UTF-8 with SGR colour sequences) drawn
// into the text screen, characters as their code page 437 bytes where they
// have one and colours as the nearest adapter colours.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/text_screen.h"

namespace vel::resident {

// The stand-in for a character code page 437 cannot show.
inline constexpr uint8_t kNoGlyph = '?';

// The colours and modes a colour sequence or a tmux style sets; -1 is the
// terminal's default colour, which shows as light grey on black.
struct Pen {
  int foreground = -1, background = -1;  // adapter colours 0-15
  bool bold = false, blink = false, reverse = false;
  uint8_t Attribute() const;
};

// Characters that take no cell (combining marks), and those that take two.
bool IsZeroWidth(char32_t c);
bool IsWide(char32_t c);

// Draws the captured lines from the screen's row 1 + rowOffset and column
// 1 + columnOffset (what falls outside is dropped). The rest of the screen
// is left as it is. Other escape sequences are skipped.
void DrawCapturedPane(std::string_view captured, TextScreen& screen, int rowOffset = 0, int columnOffset = 0);

// The adapter colour (0-15) nearest to a colour of the 256-colour palette.
int AdapterColourOf256(int index);
// The adapter colour nearest to a 24-bit colour.
int AdapterColourOfRgb(int red, int green, int blue);

}  // namespace vel::resident
