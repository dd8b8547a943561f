// Presents the text screen on a curses session: the 80x25 screen at the top
// left, only the cells that changed since the last presented copy handed to
// curses, then one update. A terminal smaller than 80x25 shows one line
// asking for a larger window instead.
#pragma once
#include <string_view>

#include "platform/terminal/terminal_session.h"
#include "platform/core/text_screen.h"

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
  int pairOf[16][8] = {};  // curses pair of (terminal foreground, background); 0: none yet
  int nextPair = 1;
};

void Paint(TerminalSession& s, Painter& p, const TextScreen& screen);
// After a change of the window size: everything again, or the size message.
void Repaint(TerminalSession& s, Painter& p, int rows, int columns);

}  // namespace vel
