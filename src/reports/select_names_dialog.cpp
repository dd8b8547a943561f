/*
 * Runs the modal window in which contacts are ticked one at a time for a Selected report. The
 * ticks go straight into the report state's marks, one per key list index, which the report walk
 * later reads; cancelling does not undo them, it only returns a different result. A loop takes one
 * key or mouse press per pass, moves the current entry or flips its tick, and repaints the entry's
 * line when the pass asks for it. The screen beneath is saved before the first drawing and put
 * back at the end.
 */
#include <algorithm>
#include <string>

#include "reports/range_dialogs.h"
#include "reports/report_walk.h"
#include "ui/input.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr int kNameRow = 13, kBoxColumn = 56;

// With no contact, last is 1 while current stays 2, so current is a valid index into the marks,
// which have at least three elements.
struct SelectPass {
  int current;  // 2 to the larger of LastEntry and 2
  int last;     // LastEntry
};

// Letter k lands at column 16 + 2k, so A is at 18 and Z at 68, inside the window's frame at 16 and
// 70.
void DrawLetterStrip(Ui& ui) {
  Color(ui, ui.scheme.hot, 7);
  ui.noCloseMark = true;
  DrawWindow(ui, 17, 16, 19, 70, "");
  Color(ui, 0, 7);
  for (int k = 1; k <= 26; ++k) PrintAt(ui, 18, 16 + 2 * k, std::string{char('A' + k - 1), ' '});
}

void DrawFixedTexts(Ui& ui) {
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 11, 18, 15, 67, "Select Names");
  PrintAt(ui, 11, 55, std::string{' ', char(glyph::kArrowUp)} + " Previous ");
  PrintAt(ui, 15, 55, std::string{' ', char(glyph::kArrowDown)} + " Next ");
  PrintAt(ui, 15, 19, std::string{'[', char(glyph::kCheck)} + "] = Ok");
  Color(ui, ui.scheme.hot, ui.scheme.back);
  PrintAt(ui, kNameRow, 21, "Name: ");
  if (ui.mouseButtons == 0) return;
  DrawLetterStrip(ui);
  MouseColumnRange(ui, 18, 69);
  MouseRowRange(ui, 11, 18);
}

// The current entry's line and its box, in the dialog's colour (15 on 0).
void DrawCurrent(Ui& ui, const KeyList& keys, const std::vector<int16_t>& marks, const SelectPass& p) {
  // A blank entry shows as 20 blanks, so nothing of the name before stays.
  Color(ui, 15, 0);
  PrintAt(ui, kNameRow, 28, " " + PadTo(TrimBoth(keys.NamePart(p.current)), kNamePartWidth) + " ");
  // Rewriting the empty brackets wipes the X of the entry shown before.
  PrintAt(ui, kNameRow, 55, "[ ]");
  if (marks[p.current] == 1) PrintAt(ui, kNameRow, kBoxColumn, "X");
}

// Finds the first entry whose first character equals the capital letter exactly; without a match
// the current entry stays.
void JumpToLetter(const KeyList& keys, SelectPass& p, uint8_t letter) {
  for (int i = 2; i <= p.last; ++i) {
    if (static_cast<uint8_t>(keys.Entry(i)[0]) == letter) {
      p.current = i;
      return;
    }
  }
}

void Down(SelectPass& p) {
  if (p.current < p.last) ++p.current;
}

void Up(SelectPass& p) {
  if (p.current > 2) --p.current;
}

void Toggle(std::vector<int16_t>& marks, const SelectPass& p) {
  marks[p.current] = marks[p.current] == 1 ? 0 : 1;
}

enum class PassOutcome { Nothing, Redraw, Accept, Cancel };

// The character on the screen under the pointer decides the action, so the drawn glyphs act as
// buttons and must match those tested here.
PassOutcome LeftPress(Ui& ui, const KeyList& keys, std::vector<int16_t>& marks, SelectPass& p,
                      const PressInfo& press) {
  const uint8_t ch = CharAt(ui, press.row, press.column);
  if (ch == glyph::kCloseMark) return PassOutcome::Cancel;
  if (ch == glyph::kCheck) return PassOutcome::Accept;
  if (ch == glyph::kArrowDown) Down(p);
  if (ch == glyph::kArrowUp) Up(p);
  if (press.row == kNameRow && press.column == kBoxColumn) Toggle(marks, p);
  // The row test keeps capitals in the displayed name or the window's texts from counting as strip
  // letters.
  if (press.row > 15 && ch >= 'A' && ch <= 'Z') JumpToLetter(keys, p, ch);
  return PassOutcome::Redraw;
}

// A key is handled before the mouse is looked at, and a right press cancels before a left press is
// considered.
PassOutcome OnePass(Ui& ui, const KeyList& keys, std::vector<int16_t>& marks, SelectPass& p) {
  const bool mouse = ui.mouseButtons != 0;
  if (mouse) MouseShow(ui);
  const Key k = ReadKey(ui);
  if (k.kind == Key::Ordinary) {
    const uint8_t c = UpperCaseChar(k.code);
    if (c >= 'A' && c <= 'Z') JumpToLetter(keys, p, c);
    if (c == ' ') Toggle(marks, p);
    if (c == keys::kEsc) return PassOutcome::Cancel;
    if (c == keys::kEnter) return PassOutcome::Accept;
    return PassOutcome::Redraw;
  }
  if (k.kind == Key::Extended) {
    if (k.code == keys::kDown) Down(p);
    if (k.code == keys::kUp) Up(p);
    return PassOutcome::Redraw;
  }
  if (!mouse) return PassOutcome::Nothing;
  if (MouseRightPresses(ui).count > 0) return PassOutcome::Cancel;
  const PressInfo left = MouseLeftPresses(ui);
  if (left.count > 0) return LeftPress(ui, keys, marks, p, left);
  return PassOutcome::Nothing;
}

}  // namespace

DialogResult SelectNamesDialog(const ReportContext& ctx, const KeyList& keys) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  rs.dialogScreen = SaveScreen(ui);
  DrawFixedTexts(ui);
  Color(ui, 15, 0);
  SelectPass p{2, LastEntry(keys)};
  // With no contact the dialog still shows (and can tick) blank entry 2.
  rs.selectMarks.assign(static_cast<size_t>(std::max(p.last, 2)) + 1, 0);
  DrawCurrent(ui, keys, rs.selectMarks, p);
  PassOutcome o;
  while ((o = OnePass(ui, keys, rs.selectMarks, p)) != PassOutcome::Accept && o != PassOutcome::Cancel)
    if (o == PassOutcome::Redraw) DrawCurrent(ui, keys, rs.selectMarks, p);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, rs.dialogScreen);
  rs.dialogScreen.clear();
  return o == PassOutcome::Accept ? DialogResult::Accepted : DialogResult::Cancelled;
}

}  // namespace vel
