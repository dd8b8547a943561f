#include "browse/confirm_delete.h"

#include <string>
#include <string_view>

#include "store/data_set.h"
#include "store/key_list.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"
#include "ui/text.h"

namespace vel {

namespace {

// The window keeps colours of its own; the shared scheme stays as it is.
struct DeleteColours {
  int back, frame, question, name;
};

DeleteColours ColoursFor(const Ui& ui) {
  if (IsColourDisplay(ui) == 1) return {1, 15, 14, 11};
  return {7, 0, 0, 31};
}

// The window stands over the list: rows 11 to 15, columns 16 to 65 with the
// list's usual geometry; "<Y>" and "<N>" sit on its bottom border.
struct DeleteWindow {
  int top, left, bottom, right;
  int yesColumn() const { return right - 9; }
  int noColumn() const { return right - 4; }
};

DeleteWindow WindowOver(const ListState& list) {
  return {list.listTop + 5, list.listLeft - 5, list.listTop + 9, list.listRight + 5};
}

void DrawQuestion(const BrowseContext& ctx, const DeleteWindow& w, int index) {
  Ui& ui = ctx.ui;
  const DeleteColours c = ColoursFor(ui);
  Color(ui, c.frame, c.back);
  DrawWindow(ui, w.top, w.left, w.bottom, w.right, " [Confirm Deletion] ");
  PrintAt(ui, w.bottom, w.right - 10, "<Y>" + Repeat(glyph::kDoubleLine, 2) + "<N>");
  Color(ui, c.question, c.back);
  PrintAt(ui, w.top + 2, w.left + 2, "OK TO DELETE?   ");
  Color(ui, c.name, c.back);
  Print(ui, TrimTrailing(ctx.data.keys.NamePart(index)) + " ");
}

// The answer of one poll: 'Y', 'N', or 0 while there is none.
char PollAnswer(Ui& ui) {
  Key k = ReadKey(ui);
  uint8_t ch = 0;
  if (k.kind == Key::Ordinary) {
    ch = UpperCaseChar(k.code);
  } else if (k.IsNone() && ui.mouseButtons != 0) {
    const PressInfo p = MouseLeftPresses(ui);
    if (p.count > 0) ch = CharAt(ui, p.row, p.column);
  }
  if (ch == keys::kEsc) return 'N';
  return (ch == 'Y' || ch == 'N') ? static_cast<char>(ch) : 0;
}

// The confirmation window: true for Y, false for N or Esc. The screen is as
// it was when this returns.
bool AskToDelete(const BrowseContext& ctx, int index) {
  Ui& ui = ctx.ui;
  const DeleteWindow w = WindowOver(ctx.list);
  const ScreenCopy under = SaveScreen(ui);
  DrawQuestion(ctx, w, index);
  FlushKeyboard(ui);
  PlayAlarm(ui);
  if (ui.mouseButtons != 0) {
    MouseLeftPresses(ui);  // a press made before the window opened never answers
    // The pointer stays between the Y and the N of the bottom line.
    MouseColumnRange(ui, w.noColumn(), w.yesColumn());
    MouseRowRange(ui, w.bottom, w.bottom);
    MouseShow(ui);
  }
  char answer = 0;
  while (answer == 0) answer = PollAnswer(ui);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, under);
  return answer == 'Y';
}

}  // namespace

void ConfirmDelete(const BrowseContext& ctx, int index) {
  // A dotted row of the list holds no contact: there is nothing to ask about.
  if (index < 2 || index > kMaxNames || EntryIsFree(ctx.data.keys, index)) return;
  const bool ask = ctx.config.ConfirmDeletions() != 'N';
  if (ask && !AskToDelete(ctx, index)) return;
  DeleteContact(ctx.data, index);  // the window is gone before anything is deleted
}

}  // namespace vel
