/*
 * Lets the user move the two ends of a range through the key list, by keyboard or mouse.
 * RangeDialog draws the window once, then calls OnePass until it accepts or cancels, redrawing the
 * names only when a pass asks for it. Moves go through RangePass, whose references write straight
 * into the caller's variables, so a cancel does not undo them.
 */
#include "reports/range_dialogs.h"

#include <algorithm>
#include <string>

#include "reports/report_walk.h"
#include "ui/input.h"

namespace vel {

namespace {

constexpr uint8_t kMarker = 17;  // the active field's pointer
constexpr int kFromRow = 14, kToRow = 16, kMarkerColumn = 56;

struct RangePass {
  int16_t& from;
  int16_t& to;
  int top;    // the larger of LastEntry and 2
  int field;  // 1 From, 2 To
};

void DrawFixedTexts(Ui& ui) {
  ui.noCloseMark = true;
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 12, 18, 18, 67, "Report Range");
  PrintAt(ui, 12, 52, std::string{'[', char(glyph::kCloseMark), ']'});
  PrintAt(ui, 18, 21, "<TAB>=Switch Fields");
  PrintAt(ui, 18, 52, "<Enter>=Ok");
  Color(ui, ui.scheme.hot, ui.scheme.back);
  PrintAt(ui, kFromRow, 20, "From Name:");
  PrintAt(ui, kToRow, 20, "  To Name:");
  PrintAt(ui, kFromRow, kMarkerColumn, std::string(1, char(kMarker)));
}

// With a name part of 20 characters the blank falls in column 52 and the arrows in columns 53 and
// 54, where the mouse can reach them.
void DrawName(Ui& ui, const KeyList& keys, int row, int entry) {
  Color(ui, 15, 0);
  PrintAt(ui, row, 32, keys.NamePart(entry));
  Color(ui, ui.scheme.text, ui.scheme.back);
  Print(ui, std::string{' ', char(glyph::kArrowDown), char(glyph::kArrowUp)});
}

void DrawNames(Ui& ui, const KeyList& keys, const RangePass& p) {
  DrawName(ui, keys, kFromRow, p.from);
  DrawName(ui, keys, kToRow, p.to);
}

void MakeActive(Ui& ui, RangePass& p, int field) {
  Color(ui, ui.scheme.hot, ui.scheme.back);
  PrintAt(ui, kFromRow, kMarkerColumn, " ");
  PrintAt(ui, kToRow, kMarkerColumn, " ");
  p.field = field;
  PrintAt(ui, field == 1 ? kFromRow : kToRow, kMarkerColumn, std::string(1, char(kMarker)));
}

// Each end stops at its neighbour instead of pushing it: with from 5 and to 5, Down on From leaves
// 5, while Down on To gives 6 if top allows it.
void Down(RangePass& p) {
  if (p.field == 1) p.from = static_cast<int16_t>(std::min<int>(p.from + 1, p.to));
  else p.to = static_cast<int16_t>(std::min(p.to + 1, p.top));
}

void Up(RangePass& p) {
  if (p.field == 1) p.from = static_cast<int16_t>(std::max(p.from - 1, 2));
  else p.to = static_cast<int16_t>(std::max<int>(p.to - 1, p.from));
}

enum class PassOutcome { Nothing, Redraw, Accept, Cancel };

// A left press: the close mark cancels, the "E" and "n" of "<Enter>=Ok"
// accept, a press on a name row makes that field active and its arrows move it.
PassOutcome LeftPress(Ui& ui, RangePass& p, const PressInfo& press) {
  const uint8_t ch = CharAt(ui, press.row, press.column);
  if (ch == glyph::kCloseMark) return PassOutcome::Cancel;
  if (ch == 'E' || ch == 'n') return PassOutcome::Accept;
  if (press.row == kFromRow || press.row == kToRow) {
    const int field = press.row == kFromRow ? 1 : 2;
    // A press on an arrow of the inactive row both activates that field and moves it in the same
    // pass.
    if (p.field != field) MakeActive(ui, p, field);
    if (ch == glyph::kArrowDown) Down(p);
    if (ch == glyph::kArrowUp) Up(p);
  }
  return PassOutcome::Redraw;
}

PassOutcome OnePass(Ui& ui, RangePass& p) {
  const bool mouse = ui.mouseButtons != 0;
  if (mouse) MouseShow(ui);
  Key k = ReadKey(ui);
  if (k.Is(keys::kEsc)) return PassOutcome::Cancel;
  if (k.Is(keys::kEnter)) return PassOutcome::Accept;
  if (k.Is(keys::kTab)) {
    // 3 - field swaps 1 and 2. The names do not change, so the cleared key lets the pass go on to
    // the mouse instead of asking for a redraw.
    MakeActive(ui, p, 3 - p.field);
    k = Key{};  // as if no key had been read
  }
  if (k.IsExt(keys::kDown)) Down(p);
  if (k.IsExt(keys::kUp)) Up(p);
  if (!k.IsNone()) return PassOutcome::Redraw;
  if (!mouse) return PassOutcome::Nothing;
  const PressInfo left = MouseLeftPresses(ui);
  if (left.count > 0) return LeftPress(ui, p, left);
  if (MouseRightPresses(ui).count > 0) return PassOutcome::Cancel;
  return PassOutcome::Nothing;
}

}  // namespace

DialogResult RangeDialog(const ReportContext& ctx, const KeyList& keys, int16_t& from, int16_t& to) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  rs.dialogScreen = SaveScreen(ui);
  DrawFixedTexts(ui);
  // A LastEntry below 2 still gives 2, so from and to start in a valid order and neither Up nor
  // Down can leave entry 2.
  const int top = std::max(LastEntry(keys), 2);
  to = static_cast<int16_t>(top);
  from = 2;
  RangePass p{from, to, top, 1};
  DrawNames(ui, keys, p);
  if (ui.mouseButtons != 0) {
    // These two columns hold the close mark in row 12 and the "En" of "<Enter>" in row 18, which
    // is why LeftPress looks for those characters.
    MouseColumnRange(ui, 53, 54);
    MouseRowRange(ui, 12, 18);
  }
  PassOutcome o;
  while ((o = OnePass(ui, p)) != PassOutcome::Accept && o != PassOutcome::Cancel)
    if (o == PassOutcome::Redraw) DrawNames(ui, keys, p);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, rs.dialogScreen);
  rs.dialogScreen.clear();
  return o == PassOutcome::Accept ? DialogResult::Accepted : DialogResult::Cancelled;
}

}  // namespace vel
