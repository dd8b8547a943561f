// The look of the list screen: its colours, its frame and its rows.
#include <string>

#include "browse/list_screen_call.h"
#include "browse/list_screen_rows.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/text.h"

namespace vel {

namespace {
constexpr int kDottedColour = 8;  // dotted rows on a colour display, highlighted or not
constexpr int kFirstRowScreenRow = 7, kRowColumn = 22;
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
  DrawWindow(ui, 6, 21, 21, 60, "");
  if (strip) {
    ui.noCloseMark = true;
    DrawWindow(ui, 7, 62, 21, 65, "");
  }
  Color(ui, s.accent, s.back);
  PrintAt(ui, 6, 22, "[Contact's Name]");  // over the close mark
  PrintAt(ui, 6, 43, "[Telephone Nbr]");
  PrintAt(ui, 7, 60, std::string(1, char(glyph::kTriangleUp)));
  PrintAt(ui, 8, 60, std::string(1, char(glyph::kArrowUp)));
  PrintAt(ui, 19, 60, std::string(1, char(glyph::kArrowDown)));
  PrintAt(ui, 20, 60, std::string(1, char(glyph::kTriangleDown)));
  PrintAt(ui, 21, 23, "<Esc> <Ins> <Del>       <F10=Menu>");
  // The gaps of the key line join the frame.
  Color(ui, s.frame, s.back);
  PrintAt(ui, 21, 28, Repeat(glyph::kDoubleLine, 1));
  PrintAt(ui, 21, 34, Repeat(glyph::kDoubleLine, 1));
  PrintAt(ui, 21, 40, Repeat(glyph::kDoubleLine, 7));
  if (!strip) return;
  Color(ui, s.accent, s.back);
  for (int i = 0; i < 13; ++i) PrintAt(ui, 8 + i, 63, std::string{char('A' + 2 * i), char('B' + 2 * i)});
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
    PrintAt(ui, kFirstRowScreenRow - 1 + r, kRowColumn, line);
  }
  if (call.mouse && !call.rangeSet) {
    MouseColumnRange(ui, 21, call.strip ? 64 : 60);
    MouseRowRange(ui, 7, 21);
    call.rangeSet = true;
  }
  ctx.list.rememberedOffset = static_cast<int16_t>(call.offset);
  ui.screen().cursorVisible = false;
  // Keys typed and presses made during the drawing are thrown away, so a key
  // held down does not queue up movements.
  FlushKeyboard(ui);
}

}  // namespace vel
