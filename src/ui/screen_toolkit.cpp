/*
 * Writes text and framed windows into the text screen that Ui reaches through its Io. Color and
 * Locate only set state, and Print turns that state into character and attribute cells, so callers
 * set both before printing. PrintAt, PrintLine and DrawWindow go through Print and share its
 * colours and cursor. SaveScreen and RestoreScreen copy just the cell bytes; colours and cursor
 * stay as the drawing in between left them.
 */
#include "ui/screen_toolkit.h"

#include <algorithm>
#include <cstring>

#include "platform/core/run_time_error.h"
#include "ui/input.h"

namespace vel {

uint8_t AttributeOf(int foreground, int background) {
  // Only three bits are left for the background, because bit 7 is the blink flag: foreground 31 on
  // background 7 gives 0x80 | 0x70 | 0x0F = 0xFF.
  const int blink = (foreground & 16) ? 0x80 : 0;
  return static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void Color(Ui& ui, int foreground, int background) {
  ui.foreground = static_cast<int16_t>(foreground);
  ui.background = static_cast<int16_t>(background);
}

void Locate(Ui& ui, int row, int column) {
  if (!TextScreen::Inside(row, column)) RaiseError(kErrIllegalArgument, "position outside the screen");
  ui.screen().cursorRow = row;
  ui.screen().cursorColumn = column;
}

void Print(Ui& ui, std::string_view text) {
  TextScreen& s = ui.screen();
  const uint8_t attr = AttributeOf(ui.foreground, ui.background);
  for (unsigned char ch : text) {
    // The wrap waits for the next character, so text ending in column 80 leaves the cursor at 81.
    // On the last row nothing scrolls: the text goes on over that row from column 1.
    if (s.cursorColumn > TextScreen::kCols) {  // the line is full: go on in the next row
      s.cursorColumn = 1;
      s.cursorRow = std::min(s.cursorRow + 1, TextScreen::kRows);
    }
    s.Put(s.cursorRow, s.cursorColumn, ch, attr);
    s.cursorColumn++;
  }
}

void PrintLine(Ui& ui, std::string_view text) {
  Print(ui, text);
  TextScreen& s = ui.screen();
  s.cursorColumn = 1;
  s.cursorRow = std::min(s.cursorRow + 1, TextScreen::kRows);
}

void PrintAt(Ui& ui, int row, int column, std::string_view text) {
  Locate(ui, row, column);
  Print(ui, text);
}

std::string Repeat(uint8_t ch, int n) {
  if (n < 0) RaiseError(kErrIllegalArgument, "negative repeat count");
  return std::string(static_cast<size_t>(n), static_cast<char>(ch));
}

ScreenCopy SaveScreen(Ui& ui) {
  const auto& b = ui.screen().bytes;
  return ScreenCopy(reinterpret_cast<const char*>(b.data()), b.size());
}

void RestoreScreen(Ui& ui, const ScreenCopy& copy) {
  if (copy.empty()) return;
  auto& b = ui.screen().bytes;
  std::memcpy(b.data(), copy.data(), std::min(copy.size(), b.size()));
}

void DrawWindow(Ui& ui, int top, int left, int bottom, int right, std::string_view title) {
  if (!TextScreen::Inside(top, left) || !TextScreen::Inside(bottom, right))
    RaiseError(kErrIllegalArgument, "window outside the screen");
  // Columns between the two sides. With right not beyond left this is negative, and Repeat raises
  // the error before anything is drawn.
  const int w = right - left - 1;
  TextScreen& s = ui.screen();
  PrintAt(ui, top, left, std::string(1, char(glyph::kTopLeft)) + Repeat(glyph::kDoubleLine, w) +
                             char(glyph::kTopRight));
  PrintLine(ui, "");
  PrintAt(ui, bottom, left, std::string(1, char(glyph::kBottomLeft)) + Repeat(glyph::kDoubleLine, w) +
                                char(glyph::kBottomRight));
  PrintLine(ui, "");
  // The shadow is written straight into the attribute bytes: dark grey on
  // black, one column to the right and one row below. Cells past the screen
  // edge have no place to go.
  constexpr uint8_t kShadow = 8;
  for (int i = 1; i <= bottom - top - 1; ++i) {
    PrintAt(ui, top + i, left, std::string(1, char(glyph::kSide)) + std::string(w, ' ') + char(glyph::kSide));
    PrintLine(ui, "");
    if (TextScreen::Inside(top + i + 1, right + 1)) s.SetAttr(top + i + 1, right + 1, kShadow);
    for (int c = left + 2; c <= right + 1; ++c)
      if (TextScreen::Inside(bottom + 1, c)) s.SetAttr(bottom + 1, c, kShadow);
  }
  const bool closeMark = ui.mouseButtons != 0 && !ui.noCloseMark;
  // The mark takes left + 1 to left + 3 and moves the title to left + 6: columns 17 to 19 and 22
  // for left 16.
  if (closeMark) PrintAt(ui, top, left + 1, std::string{'[', char(glyph::kCloseMark), ']'});
  if (!title.empty()) {
    PrintAt(ui, top, closeMark ? left + 6 : left + 1, title);
    PrintLine(ui, "");
  }
  ui.noCloseMark = false;
}

int IsColourDisplay(const Ui& ui) { return (ui.videoSegment == kMonoSegment || ui.forceMono) ? 0 : 1; }

void FlushKeyboard(Ui& ui) {
  ui.io->DropPendingInput(false);
  if (ui.mouseButtons != 0) MouseFlush(ui);
}

// Length 10 gives columns 36 to 45, length 5 gives 39 to 43. From 82 characters on the result is
// below 1, which Locate refuses.
int CentreColumn(std::string_view text) { return 41 - static_cast<int>(text.size() / 2); }

uint8_t CharAt(Ui& ui, int row, int column) {
  // Zero equals none of the glyph codes, so a press outside the screen matches no mark.
  if (!TextScreen::Inside(row, column)) return 0;
  return ui.screen().CharAt(row, column);
}

}  // namespace vel
