#include "platform/terminal/internal/terminal_painter.h"

#include <algorithm>
#include <curses.h>

#include "platform/core/cp437.h"
#include "platform/terminal/internal/terminal_colours.h"

namespace vel {

namespace {
// DECSCUSR shapes: blinking, as the adapter's cursor blinks.
constexpr int kShapeBlock = 1, kShapeUnderline = 3;

ColourDepth DepthOf(const TerminalSession& s) {
  if (!s.colour) return ColourDepth::None;
  return s.colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

// Pairs are made as colours are first used: an 8-colour terminal has 63
// pairs, one fewer than its colour combinations.
short PairFor(const TerminalSession& s, Painter& p, int fg, int bg) {
  int& slot = p.pairOf[fg][bg];
  if (slot == 0) {
    if (p.nextPair >= s.colourPairs) return 0;
    init_pair(static_cast<short>(p.nextPair), static_cast<short>(fg), static_cast<short>(bg));
    slot = p.nextPair++;
  }
  return static_cast<short>(slot);
}

attr_t AttributesOf(const CellStyle& st) {
  attr_t a = A_NORMAL;
  if (st.bold) a |= A_BOLD;
  if (st.blink) a |= A_BLINK;
  if (st.reverse) a |= A_REVERSE;
  if (st.underline) a |= A_UNDERLINE;
  if (st.dim) a |= A_DIM;
  return a;
}

void PutCell(const TerminalSession& s, Painter& p, int row, int col, uint8_t ch, uint8_t attr) {
  const CellStyle st = StyleOf(attr, DepthOf(s));
  const short pair = st.foreground >= 0 ? PairFor(s, p, st.foreground, st.background) : 0;
  wchar_t text[2] = {L' ', L'\0'};
  if (!st.hidden) {
    text[0] = p.utf8 ? static_cast<wchar_t>(cp437::ToUnicode(ch))
                     : static_cast<wchar_t>(static_cast<unsigned char>(cp437::AsciiFallback(ch)));
  }
  cchar_t cell;
  setcchar(&cell, text, AttributesOf(st), pair, nullptr);
  // The bottom right cell cannot move the cursor on, so curses answers ERR
  // there; the cell is set all the same.
  mvwadd_wch(stdscr, row - 1, col - 1, &cell);
}

bool PutChangedCells(const TerminalSession& s, Painter& p, const TextScreen& screen) {
  bool any = false;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      const int at = TextScreen::Offset(r, c);
      if (p.shownValid && p.shown.bytes[at] == screen.bytes[at] &&
          p.shown.bytes[at + 1] == screen.bytes[at + 1])
        continue;
      PutCell(s, p, r, c, screen.bytes[at], screen.bytes[at + 1]);
      any = true;
    }
  }
  return any;
}

bool PlaceCursor(Painter& p, const TextScreen& screen, bool cellsChanged) {
  bool changed = cellsChanged;
  const int visible = screen.cursorVisible ? 1 : 0;
  if (visible != p.visibleShown) {
    curs_set(visible);
    p.visibleShown = visible;
    changed = true;
  }
  const bool moved = !p.shownValid || screen.cursorRow != p.shown.cursorRow ||
                     screen.cursorColumn != p.shown.cursorColumn;
  if (TextScreen::Inside(screen.cursorRow, screen.cursorColumn))
    wmove(stdscr, screen.cursorRow - 1, screen.cursorColumn - 1);
  return changed || moved;
}

void SetShape(TerminalSession& s, Painter& p, const TextScreen& screen) {
  const int shape = screen.cursorBlock ? 1 : 0;
  if (s.shapeCap.empty() || shape == p.shapeShown) return;
  WriteRaw(s.outFd, tiparm(s.shapeCap.c_str(), screen.cursorBlock ? kShapeBlock : kShapeUnderline));
  p.shapeShown = shape;
  s.shapeChanged = true;
}
}  // namespace

void Paint(TerminalSession& s, Painter& p, const TextScreen& screen) {
  p.latest = screen;
  p.haveLatest = true;
  if (p.tooSmall || !s.active()) return;
  set_term(s.scr);
  const bool cells = PutChangedCells(s, p, screen);
  if (PlaceCursor(p, screen, cells)) {
    wnoutrefresh(stdscr);
    doupdate();  // ends with curses' own flush, so the shape below comes after
  }
  SetShape(s, p, screen);
  p.shown = screen;
  p.shownValid = true;
}

void Repaint(TerminalSession& s, Painter& p, int rows, int columns) {
  if (!s.active()) return;
  set_term(s.scr);
  if (is_term_resized(rows, columns)) resize_term(rows, columns);
  p.tooSmall = rows < TextScreen::kRows || columns < TextScreen::kCols;
  p.shownValid = false;
  werase(stdscr);
  clearok(curscr, TRUE);  // what the terminal holds after a resize is unknown
  if (p.tooSmall) {
    mvwaddnstr(stdscr, 0, 0, kTooSmallMessage.data(), std::min<int>(columns, kTooSmallMessage.size()));
    curs_set(0);
    p.visibleShown = 0;
    wnoutrefresh(stdscr);
    doupdate();
    return;
  }
  if (p.haveLatest) {
    Paint(s, p, p.latest);
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

}  // namespace vel
