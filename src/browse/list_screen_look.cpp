// The look of the list screen: its colours, its frame and its rows.
#include <string>

#include "browse/list_geometry.h"
#include "browse/list_screen_call.h"
#include "browse/list_screen_rows.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/text.h"

namespace vel {

using namespace list_window;

namespace {
constexpr int kDottedColour = 8;  // dotted rows on a colour display, highlighted or not
static_assert(kLastRow - kFirstRow + 1 == kListRows);
static_assert(kLastColumn - kFirstColumn + 1 == kListLineWidth);
}  // namespace

void SetListColours(Ui& ui) {
  Scheme& s = ui.scheme;
  s.back = 7;
  if (IsColourDisplay(ui) == 1) {
    s.frame = 4, s.accent = 1, s.text = 8, s.hot = 4;
    return;
  }
  s.frame = 15, s.accent = 0, s.text = 0;
  // Black and white forced on a colour adapter blinks in bright white.
  s.hot = (ui.forceMono && ui.videoSegment == kColourSegment) ? 31 : 26;
}

void DrawListFrame(Ui& ui, bool strip) {
  const Scheme& s = ui.scheme;
  Color(ui, s.frame, s.back);
  DrawWindow(ui, kTop, kLeft, kBottom, kRight, "");
  if (strip) {
    ui.noCloseMark = true;
    DrawWindow(ui, kStripTop, kStripLeft, kStripBottom, kStripRight, "");
  }
  Color(ui, s.accent, s.back);
  PrintAt(ui, kTop, kFirstColumn, "[Contact's Name]");  // over the close mark
  PrintAt(ui, kTop, kPhoneHeadingColumn, "[Telephone Nbr]");
  PrintAt(ui, kPageUpRow, kRight, std::string(1, char(glyph::kTriangleUp)));
  PrintAt(ui, kLineUpRow, kRight, std::string(1, char(glyph::kArrowUp)));
  PrintAt(ui, kLineDownRow, kRight, std::string(1, char(glyph::kArrowDown)));
  PrintAt(ui, kPageDownRow, kRight, std::string(1, char(glyph::kTriangleDown)));
  PrintAt(ui, kBottom, kKeyLineColumn, "<Esc> <Ins> <Del>       <F10=Menu>");
  // The gaps of the key line join the frame.
  Color(ui, s.frame, s.back);
  PrintAt(ui, kBottom, kKeyLineColumn + 5, Repeat(glyph::kDoubleLine, 1));
  PrintAt(ui, kBottom, kKeyLineColumn + 11, Repeat(glyph::kDoubleLine, 1));
  PrintAt(ui, kBottom, kKeyLineColumn + 17, Repeat(glyph::kDoubleLine, 7));
  if (!strip) return;
  Color(ui, s.accent, s.back);
  for (int i = 0; i < 13; ++i)
    PrintAt(ui, kStripTop + 1 + i, kStripLetterColumn, std::string{char('A' + 2 * i), char('B' + 2 * i)});
}

void DrawListRows(const BrowseContext& ctx, ListCall& call) {
  Ui& ui = ctx.ui;
  if (call.mouse) MouseHide(ui);
  for (int r = 1; r <= kListRows; ++r) {
    const std::string_view entry = ShownEntry(ctx.data.keys, call.offset + r);
    const bool hot = r == call.row;
    int foreground = hot ? ui.scheme.hot : ui.scheme.text;
    if (IsBlankEntry(entry) && IsColourDisplay(ui) == 1) foreground = kDottedColour;
    const std::string line = PadTo((hot ? char(glyph::kArrowRight) : ' ') + ListRowText(entry, call.usFormat),
                                   kListLineWidth);
    Color(ui, foreground, ui.scheme.back);
    PrintAt(ui, kTop + r, kFirstColumn, line);
  }
  if (call.mouse && !call.rangeSet) {
    MouseColumnRange(ui, kLeft, call.strip ? kStripRight - 1 : kRight);
    MouseRowRange(ui, kFirstRow, kBottom);
    call.rangeSet = true;
  }
  ctx.list.rememberedOffset = static_cast<int16_t>(call.offset);
  ui.screen().cursorVisible = false;
  // Keys typed and presses made during the drawing are thrown away, so a key
  // held down does not queue up movements.
  FlushKeyboard(ui);
}

}  // namespace vel
