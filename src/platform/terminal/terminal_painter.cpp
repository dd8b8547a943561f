#include "platform/terminal/internal/terminal_painter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <curses.h>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel {

namespace {
// DECSCUSR shapes: blinking, as the adapter's cursor blinks.
constexpr int kShapeBlock = 1, kShapeUnderline = 3;
// Unchanged cells up to this many between two changed ones are sent again
// rather than stepped over: a cursor move costs about as much.
constexpr int kLongestGapSentAgain = 4;
// The cursor address of most terminals, formatted without the
// description's interpreter, which is the costliest part of a frame.
constexpr std::string_view kAnsiMoveTo = "\033[%i%p1%d;%p2%dH";

ColourDepth DepthOf(const TerminalSession& s) {
  if (!s.colour) return ColourDepth::None;
  return s.colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

void AppendNumber(std::string& out, int n) {
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void MoveTo(Painter& p, int row, int column) {
  if (p.cursorRow == row && p.cursorColumn == column) return;
  if (p.strings.moveTo == kAnsiMoveTo) {
    p.out += "\033[";
    AppendNumber(p.out, row);
    p.out += ';';
    AppendNumber(p.out, column);
    p.out += 'H';
  } else {
    p.out += tiparm(p.strings.moveTo.c_str(), row - 1, column - 1);
  }
  p.cursorRow = row;
  p.cursorColumn = column;
}

// Terminal colour n as the description numbers it: the older setf and setb
// count blue as 1 and red as 4, as the adapter does.
const std::string& ColourString(Painter& p, int which, int n) {
  std::string& made = p.colourOf[which][n];
  if (made.empty()) {
    const int number = p.strings.adapterOrder ? (n & ~5) | ((n & 1) << 2) | ((n & 4) >> 2) : n;
    const std::string& cap = which == 0 ? p.strings.foreground : p.strings.background;
    if (!cap.empty()) made = tiparm(cap.c_str(), number);
  }
  return made;
}

// What the terminal must be sent to draw in this style after the last one:
// attributes are only ever added, so one that goes starts from a reset.
void PutStyle(Painter& p, const CellStyle& want) {
  const CellStyle& had = p.style;
  if (p.styleKnown && had == want) return;
  const bool fresh = !p.styleKnown || (had.bold && !want.bold) || (had.blink && !want.blink) ||
                     (had.reverse && !want.reverse) || (had.underline && !want.underline) ||
                     (had.dim && !want.dim) || (had.foreground >= 0 && want.foreground < 0) ||
                     (had.background >= 0 && want.background < 0);
  CellStyle base;
  if (fresh) {
    p.out += p.strings.reset;
    if (p.styleKnown && had.foreground >= 0 && want.foreground < 0) p.out += p.strings.resetColours;
  } else {
    base = had;
  }
  if (want.bold && !base.bold) p.out += p.strings.bold;
  if (want.blink && !base.blink) p.out += p.strings.blink;
  if (want.reverse && !base.reverse) p.out += p.strings.reverse;
  if (want.underline && !base.underline) p.out += p.strings.underline;
  if (want.dim && !base.dim) p.out += p.strings.dim;
  if (want.foreground >= 0 && want.foreground != base.foreground) p.out += ColourString(p, 0, want.foreground);
  if (want.background >= 0 && want.background != base.background) p.out += ColourString(p, 1, want.background);
  p.style = want;
  p.styleKnown = true;
}

// The glyph of every code page 437 byte as the terminal is sent it.
struct Glyph {
  char bytes[4];
  uint8_t size;
};
struct Glyphs {
  Glyph of[256];
  explicit Glyphs(bool utf8) {
    for (int b = 0; b < 256; ++b) {
      std::string text;
      if (utf8)
        utf8::Append(text, cp437::ToUnicode(static_cast<uint8_t>(b)));
      else
        text = std::string(1, cp437::AsciiFallback(static_cast<uint8_t>(b)));
      of[b].size = static_cast<uint8_t>(text.copy(of[b].bytes, sizeof of[b].bytes));
    }
  }
};

// Only the table the locale needs is made.
const Glyph& GlyphOf(const Painter& p, uint8_t ch) {
  if (p.utf8) {
    static const Glyphs unicode(true);
    return unicode.of[ch];
  }
  static const Glyphs ascii(false);
  return ascii.of[ch];
}

// The terminal's own last cell: where writing it would scroll the whole
// terminal (automatic margins without the late wrap), it is written with
// the margins off, or left alone where they cannot be turned off.
bool PutCell(const TerminalSession& s, Painter& p, int row, int column, uint8_t ch, uint8_t attr) {
  const bool lastCell = row == p.rows && column == p.columns;
  const bool scrolls = lastCell && p.strings.autoMargins && !p.strings.lateWrap;
  if (scrolls && (p.strings.wrapOff.empty() || p.strings.wrapOn.empty())) return false;
  MoveTo(p, row, column);
  if (attr != p.attributeShown) {
    PutStyle(p, StyleOf(attr, DepthOf(s)));
    p.attributeShown = attr;
  }
  if (scrolls) p.out += p.strings.wrapOff;
  if (p.style.hidden) {
    p.out += ' ';
  } else {
    const Glyph& g = GlyphOf(p, ch);
    if (g.size == 1)
      p.out.push_back(g.bytes[0]);
    else
      p.out.append(g.bytes, g.size);
  }
  if (scrolls) p.out += p.strings.wrapOn;
  // Past the terminal's last column the cursor's place depends on the
  // terminal: the next move is written out in full.
  if (column < p.columns) {
    p.cursorColumn = column + 1;
  } else {
    p.cursorRow = p.cursorColumn = 0;
  }
  return true;
}

bool Same(const Painter& p, const TextScreen& screen, int at) {
  return p.shownValid && p.shown.bytes[at] == screen.bytes[at] && p.shown.bytes[at + 1] == screen.bytes[at + 1];
}

bool PutChangedCells(const TerminalSession& s, Painter& p, const TextScreen& screen) {
  bool any = false;
  constexpr size_t kRowBytes = 2 * TextScreen::kCols;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const int rowAt = TextScreen::Offset(r, 1);
    if (p.shownValid && std::memcmp(&p.shown.bytes[rowAt], &screen.bytes[rowAt], kRowBytes) == 0) continue;
    int lastPut = -1;  // the column of the last cell sent on this row
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      const int at = TextScreen::Offset(r, c);
      if (Same(p, screen, at)) continue;
      // A short run of unchanged cells since the last one sent goes again,
      // where it is in the style the terminal is in: cheaper than a move.
      if (lastPut > 0 && c - lastPut - 1 <= kLongestGapSentAgain && p.cursorRow == r && p.cursorColumn == lastPut + 1) {
        bool styleHolds = true;
        for (int g = lastPut + 1; g < c && styleHolds; ++g) styleHolds = screen.AttrAt(r, g) == p.attributeShown;
        if (styleHolds)
          for (int g = lastPut + 1; g < c; ++g) PutCell(s, p, r, g, screen.CharAt(r, g), screen.AttrAt(r, g));
      }
      if (PutCell(s, p, r, c, screen.bytes[at], screen.bytes[at + 1])) lastPut = c;
      any = true;
    }
  }
  return any;
}

void PlaceCursor(Painter& p, const TextScreen& screen) {
  const int visible = screen.cursorVisible ? 1 : 0;
  if (visible && TextScreen::Inside(screen.cursorRow, screen.cursorColumn))
    MoveTo(p, screen.cursorRow, screen.cursorColumn);
  if (visible != p.visibleShown) {
    p.out += visible ? p.strings.showCursor : p.strings.hideCursor;
    p.visibleShown = visible;
  }
}

void SetShape(TerminalSession& s, Painter& p, const TextScreen& screen) {
  const int shape = screen.cursorBlock ? 1 : 0;
  if (s.shapeCap.empty() || shape == p.shapeShown) return;
  p.out += tiparm(s.shapeCap.c_str(), screen.cursorBlock ? kShapeBlock : kShapeUnderline);
  p.shapeShown = shape;
  s.shapeChanged = true;
}

void ReadStrings(TerminalSession& s, Painter& p) {
  if (p.haveStrings) return;
  set_term(s.scr);
  p.strings = ReadPaintStrings();
  p.haveStrings = true;
}

// Whatever the terminal holds now (after a resize, or the start) is
// cleared in the default colours.
void StartAfresh(Painter& p) {
  p.out += p.strings.reset;
  p.out += p.strings.resetColours;
  p.out += p.strings.clear;
  p.styleKnown = true;
  p.style = CellStyle{};
  p.attributeShown = -1;
  p.cursorRow = p.cursorColumn = 1;
}

void Send(TerminalSession& s, Painter& p) {
  if (!p.out.empty()) WriteRaw(s.outFd, p.out);
  p.out.clear();
}
}  // namespace

void Paint(TerminalSession& s, Painter& p, const TextScreen& screen) {
  p.latest = screen;
  p.haveLatest = true;
  if (p.tooSmall || !s.active()) return;
  ReadStrings(s, p);
  p.out.clear();
  p.out.reserve(8192);  // a whole frame: kept for every frame after
  if (!p.shownValid) StartAfresh(p);
  // The cursor is hidden before cells are drawn under it, shown after.
  if (!screen.cursorVisible && p.visibleShown != 0) {
    p.out += p.strings.hideCursor;
    p.visibleShown = 0;
  }
  PutChangedCells(s, p, screen);
  PlaceCursor(p, screen);
  SetShape(s, p, screen);
  Send(s, p);
  p.shown = screen;
  p.shownValid = true;
}

void Repaint(TerminalSession& s, Painter& p, int rows, int columns) {
  if (!s.active()) return;
  ReadStrings(s, p);
  TellCursesTheRows(s, rows);
  p.rows = rows;
  p.columns = columns;
  p.tooSmall = rows < TextScreen::kRows || columns < TextScreen::kCols;
  p.shownValid = false;
  if (p.tooSmall) {
    p.out.clear();
    StartAfresh(p);
    p.out.append(kTooSmallMessage.substr(0, static_cast<size_t>(std::max(columns, 0))));
    p.cursorRow = p.cursorColumn = 0;
    p.out += p.strings.hideCursor;
    p.visibleShown = 0;
    Send(s, p);
    return;
  }
  if (p.haveLatest) {
    Paint(s, p, p.latest);
  } else {
    p.out.clear();
    StartAfresh(p);
    Send(s, p);
  }
}

}  // namespace vel
