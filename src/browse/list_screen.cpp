#include "browse/list_screen.h"

#include "browse/list_geometry.h"
#include "browse/list_screen_call.h"
#include "browse/list_screen_rows.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr int kPageStep = 13;  // window height 15 minus 2
constexpr int kMiddleRow = 8;

// Puts entry p under the highlight: near the top it stays in its place,
// further down it lands on the middle row.
void LandOn(ListCall& call, int p) {
  if (p < 9) {
    call.offset = 1;
    call.row = p - 1;
  } else {
    call.offset = p - kMiddleRow;
    call.row = kMiddleRow;
  }
}

// The previously highlighted index goes back under the highlight.
void StartPosition(const ListState& list, ListCall& call) {
  const int index = list.rememberedIndex;
  if (index <= 1) {
    call.offset = 1, call.row = 1;
  } else if (index <= 9) {
    call.offset = 1, call.row = index - 1;
  } else {
    call.offset = list.rememberedOffset, call.row = index - list.rememberedOffset;
  }
  // Remembered values that do not fit the window together cannot come from
  // a drawing of the list; the index is placed as a speed search would.
  if (call.offset < 1 || call.row < 1 || call.row > kListRows || call.Highlighted() > kMaxNames)
    LandOn(call, index >= 2 && index <= kMaxNames ? index : 2);
}

void SetGeometry(ListState& list) {
  list.listTop = list_window::kTop, list.listBottom = list_window::kBottom;
  list.listLeft = list_window::kLeft, list.listRight = list_window::kRight;
}

// A movement key changes the row or the offset; false for any other key.
bool Move(ListCall& call, Key key) {
  if (key.kind != Key::Extended) return false;
  switch (key.code) {
    case keys::kUp: call.row--; return true;
    case keys::kDown: call.row++; return true;
    case keys::kHome: call.row = 1; return true;
    case keys::kEnd: call.row = kListRows; return true;
    case keys::kPgUp:  // the top row first, then a page
      if (call.row == 1)
        call.offset -= kPageStep;
      else
        call.row = 1;
      return true;
    case keys::kPgDn:
      if (call.row == kListRows)
        call.offset += kPageStep;
      else
        call.row = kListRows;
      return true;
    default: return false;
  }
}

bool IsCapitalLetter(Key upper) { return upper.kind == Key::Ordinary && upper.code >= 'A' && upper.code <= 'Z'; }

// After every key that did not end the call. A speed search by letter may
// stand past the limit; the rows beyond entry 800 are then dotted rows.
void Correct(Ui& ui, ListCall& call, Key upper) {
  if (call.row < 1) call.row = 1, call.offset--;
  if (call.offset < 1) {
    call.offset = 1, call.row = 1;
    PlayClick(ui);
  }
  if (call.row >= kListRows + 1) call.row = kListRows, call.offset++;
  if (!IsCapitalLetter(upper) && call.offset > call.limit - 15) {
    call.offset = call.limit - 15, call.row = kListRows;
    PlayClick(ui);
  }
}

// The action a key ends the call with, or None.
ListAction EndingAction(Key key) {
  if (key.Is(keys::kEsc)) return ListAction::Leave;
  if (key.IsExt(keys::kIns)) return ListAction::Insert;
  if (key.IsExt(keys::kDel)) return ListAction::Delete;
  if (key.IsExt(keys::kF10)) return ListAction::Menu;
  return ListAction::None;
}

ListResult Finish(const BrowseContext& ctx, const ListCall& call, ListAction action) {
  const int index = call.Highlighted();
  ctx.list.rememberedIndex = static_cast<int16_t>(index);
  const bool carriesIndex = action == ListAction::Select || action == ListAction::Delete;
  return {action, static_cast<int16_t>(carriesIndex ? index : 0)};
}

// One key: either the result that ends the call, or the list drawn again.
ListResult ActOn(const BrowseContext& ctx, ListCall& call, const ListKey& in) {
  Ui& ui = ctx.ui;
  if (in.selectOnly) {
    DrawListRows(ctx, call);
    return {};
  }
  if (const ListAction a = EndingAction(in.key); a != ListAction::None) return Finish(ctx, call, a);
  const Key upper = in.key.kind == Key::Ordinary ? Key::Char(UpperCaseChar(in.key.code)) : in.key;
  if (in.key.Is(keys::kEnter)) {
    if (HoldsContact(ShownEntry(ctx.data.keys, call.Highlighted()))) return Finish(ctx, call, ListAction::Select);
    PlayBeep(ui);
  } else if (!Move(call, in.key)) {
    if (const int p = SpeedSearchPosition(ctx.data.keys, upper); p > 0) LandOn(call, p);
  }
  Correct(ui, call, upper);
  ctx.list.rememberedIndex = static_cast<int16_t>(call.Highlighted());
  DrawListRows(ctx, call);
  return {};
}

ListCall OpenCall(const BrowseContext& ctx) {
  ListCall call;
  call.mouse = ctx.ui.mouseButtons != 0;
  call.strip = call.mouse && ctx.config.ShowSpeedIndex() == 'Y';
  call.usFormat = ctx.config.PhoneFormat() == 'Y';
  call.limit = LimitIndex(ctx.data.keys);
  return call;
}

}  // namespace

ListResult ListScreen(const BrowseContext& ctx) {
  Ui& ui = ctx.ui;
  FlushKeyboard(ui);
  if (ui.mouseButtons != 0) MouseLeftPresses(ui);
  if (ctx.data.dataFileName != ctx.list.listFileName) {
    ctx.list.rememberedIndex = 0, ctx.list.rememberedOffset = 0;
    ctx.list.listFileName = ctx.data.dataFileName;
  }
  SetListColours(ui);
  SetGeometry(ctx.list);
  ListCall call = OpenCall(ctx);
  const ScreenCopy saved = SaveScreen(ui);
  DrawListFrame(ui, call.strip);
  StartPosition(ctx.list, call);
  DrawListRows(ctx, call);
  ListResult result;
  while (result.action == ListAction::None) result = ActOn(ctx, call, WaitForListKey(ui, call));
  if (call.mouse) MouseHide(ui);
  RestoreScreen(ui, saved);
  return result;
}

}  // namespace vel
