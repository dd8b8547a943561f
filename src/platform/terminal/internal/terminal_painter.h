// Presents the text screen on the terminal of a curses session: the 80x25
// screen at the top left, only the cells that changed since the last
// presented copy, as one write of the program's own. Curses keeps the
// terminal's modes and reads the keys; it never draws, so nothing it
// believes about the screen can overwrite a frame. A terminal smaller than
// 80x25 shows one line asking for a larger window instead.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/text_screen.h"
#include "platform/terminal/internal/terminal_colours.h"
#include "platform/terminal/internal/terminal_strings.h"
#include "platform/terminal/terminal_session.h"

namespace vel {

inline constexpr std::string_view kTooSmallMessage = "Please make the window at least 80 x 25";

struct Painter {
  TextScreen shown;        // what the terminal shows (valid when shownValid)
  bool shownValid = false;
  TextScreen latest;       // the last screen handed over
  bool haveLatest = false;
  bool tooSmall = false;
  bool utf8 = true;        // else the ASCII stand-ins
  int shapeShown = -1;     // 0 underline, 1 block, -1 not set yet
  int visibleShown = -1;
  int rows = TextScreen::kRows, columns = TextScreen::kCols;  // the terminal's own size

  // What the terminal holds between frames.
  bool styleKnown = false;
  CellStyle style;
  int attributeShown = -1;  // the attribute byte that style is drawn from; -1 none
  int cursorRow = 0, cursorColumn = 0;  // 1-based; 0 where unknown

  bool haveStrings = false;
  PaintStrings strings;
  std::string colourOf[2][16];  // the foreground and background strings, made on first use
  std::string out;              // the frame being put together, kept for its capacity
};

void Paint(TerminalSession& s, Painter& p, const TextScreen& screen);
// After a change of the window size: everything again, or the size message.
void Repaint(TerminalSession& s, Painter& p, int rows, int columns);

}  // namespace vel
