#include "ui/pick_list.h"

#include <algorithm>

#include "ui/hot_spots.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {

constexpr int kTop = 8;
constexpr int kLowestBottom = 20;  // at most 11 item rows
constexpr double kEndToneTicks = 0.1;

// One call's geometry and position. The item in window row r is
// items[offset + r - 1].
struct PickState {
  const std::vector<std::string>* items = nullptr;
  int count = 1;  // one more than the number of items
  int maxLen = 0;
  int top = kTop, left = 0, bottom = 0, right = 0;
  int rows = 0;
  int cursor = 1;
  int offset = 0;
};

// A key that is acted on by showing the list again (a single click).
constexpr Key kShowAgain = Key::Ext(0);

PickState LayOut(const std::vector<std::string>& items) {
  PickState p;
  p.items = &items;
  size_t n = 0;
  while (n < items.size() && !items[n].empty()) {
    p.maxLen = std::max(p.maxLen, static_cast<int>(items[n].size()));
    ++n;
  }
  p.count = static_cast<int>(n) + 1;
  p.left = 38 - p.maxLen / 2;
  p.right = 43 + p.maxLen / 2;
  p.bottom = std::min(kTop + p.count, kLowestBottom);
  p.rows = p.bottom - p.top - 1;
  return p;
}

void PutMarker(Ui& ui, int row, int column, uint8_t ch) {
  PrintAt(ui, row, column, std::string(1, static_cast<char>(ch)));
}

void DrawFrame(Ui& ui, const PickState& p) {
  const Scheme& s = ui.scheme;
  Color(ui, s.frame, s.back);
  DrawWindow(ui, p.top, p.left, p.bottom, p.right, "File Selection");
  Color(ui, s.accent, s.back);
  if (p.bottom - p.top > 5) {
    PutMarker(ui, p.top + 1, p.right, glyph::kTriangleUp);
    PutMarker(ui, p.top + 2, p.right, glyph::kArrowUp);
    PutMarker(ui, p.bottom - 2, p.right, glyph::kArrowDown);
    PutMarker(ui, p.bottom - 1, p.right, glyph::kTriangleDown);
  } else {
    PutMarker(ui, p.top + 1, p.right, glyph::kArrowUp);
    PutMarker(ui, p.bottom - 1, p.right, glyph::kArrowDown);
  }
}

void ShowItems(Ui& ui, const PickState& p) {
  const Scheme& s = ui.scheme;
  for (int r = 1; r <= p.rows; ++r) {
    const std::string& item = (*p.items)[p.offset + r - 1];
    const int colour = r == p.cursor ? s.hot : s.text;
    Locate(ui, p.top + r, p.left + 1);
    Color(ui, colour, s.back);
    Print(ui, r == p.cursor ? ">" : " ");
    // The check mark of the current catalogue entry makes its row blink.
    if (static_cast<uint8_t>(item.back()) == glyph::kCheck) Color(ui, s.text + 16, s.back);
    PrintLine(ui, item + std::string(p.maxLen - item.size() + 2, ' '));
  }
}

// A left press as a key: the close mark, the bottom border's Esc and Enter
// places, the scroll markers, or a row of the window (the cursor moves there;
// a double press chooses it).
Key KeyOfLeftPress(Ui& ui, PickState& p, const PressInfo& press) {
  const int row = press.row, col = press.column;
  const uint8_t ch = CharAt(ui, row, col);
  if (ch == glyph::kCloseMark) return Key::Char(keys::kEsc);
  // Places on the bottom border that stand for Esc and Enter.
  const HotSpot border[] = {{p.bottom, p.right - 6, p.right - 4, Key::Char(keys::kEsc)},
                            {p.bottom, p.left + 3, p.left + 4, Key::Char(keys::kEnter)}};
  if (const Key k = KeyAtSpot(border, row, col); !k.IsNone()) return k;
  if (ch == glyph::kTriangleUp) return Key::Ext(keys::kPgUp);
  if (ch == glyph::kTriangleDown) return Key::Ext(keys::kPgDn);
  if (ch == glyph::kArrowUp) return Key::Ext(keys::kUp);
  if (ch == glyph::kArrowDown) return Key::Ext(keys::kDown);
  if (row > p.top && row < p.bottom && col > p.left && col < p.right) {
    p.cursor = row - p.top;
    return press.count >= 2 ? Key::Char(keys::kEnter) : kShowAgain;
  }
  return {};
}

Key NextKey(Ui& ui, PickState& p) {
  const bool mouse = ui.mouseButtons != 0;
  for (;;) {
    if (mouse) MouseShow(ui);
    Key k = ReadKey(ui);
    if (k.IsNone() && mouse) {
      const PressInfo left = MouseLeftPresses(ui);
      if (left.count > 0)
        k = KeyOfLeftPress(ui, p, left);
      else if (MouseRightPresses(ui).count > 0)
        k = Key::Char(keys::kEsc);
    }
    if (!k.IsNone()) {
      if (mouse) MouseHide(ui);
      return k;
    }
  }
}

void Move(PickState& p, Key k) {
  if (k.IsExt(keys::kUp)) p.cursor--;
  else if (k.IsExt(keys::kDown)) p.cursor++;
  else if (k.IsExt(keys::kHome)) p.cursor = 1;
  else if (k.IsExt(keys::kEnd)) p.cursor = p.rows;
  else if (k.IsExt(keys::kPgUp)) {
    if (p.cursor == 1) p.offset -= p.rows - 1;
    else p.cursor = 1;
  } else if (k.IsExt(keys::kPgDn)) {
    if (p.cursor == p.rows) p.offset += p.rows - 1;
    else p.cursor = p.rows;
  }
}

// Cursor and offset back into range, in this order; the two end tones sound
// whatever the sound switch says.
void Correct(Ui& ui, PickState& p) {
  if (p.cursor < 1) {
    p.cursor = 1;
    p.offset--;
  }
  if (p.offset < 0) {
    p.offset = 0;
    p.cursor = 1;
    PlayToneAlways(ui, 1500, kEndToneTicks);
  }
  if (p.cursor > p.rows) {
    p.cursor = p.rows;
    p.offset++;
  }
  if (p.offset > p.count - (p.rows + 1)) {
    p.offset = p.count - (p.rows + 1);
    p.cursor = p.rows;
    PlayToneAlways(ui, 500, kEndToneTicks);
  }
}

}  // namespace

std::string PickList(Ui& ui, const std::vector<std::string>& items) {
  PickState p = LayOut(items);
  if (p.rows < 1) return {};  // nothing to choose from
  DrawFrame(ui, p);
  ShowItems(ui, p);
  if (ui.mouseButtons != 0) {
    MouseColumnRange(ui, p.left + 1, p.right);
    MouseRowRange(ui, p.top, p.bottom - 1);
    MouseShow(ui);
  }
  for (;;) {
    const Key k = NextKey(ui, p);
    if (k.Is(keys::kEsc)) return {};
    if (k.Is(keys::kEnter)) return items[p.offset + p.cursor - 1];
    Move(p, k);
    Correct(ui, p);
    ShowItems(ui, p);
  }
}

}  // namespace vel
