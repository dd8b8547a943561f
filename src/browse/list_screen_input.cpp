// Input of the list screen: typed keys, and presses turned into keys.
#include <array>
#include <optional>

#include "browse/list_geometry.h"
#include "browse/list_screen_call.h"
#include "browse/list_screen_rows.h"
#include "ui/hot_spots.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"

namespace vel {

using namespace list_window;

namespace {

// The letters inside the brackets of the key line ("Esc", "Ins", "Del",
// "F10=Menu"), and the scroll arrows on the right border.
constexpr std::array<HotSpot, 8> kListSpots = {{
    {kBottom, kKeyLineColumn + 1, kKeyLineColumn + 3, Key::Char(keys::kEsc)},
    {kBottom, kKeyLineColumn + 7, kKeyLineColumn + 9, Key::Ext(keys::kIns)},
    {kBottom, kKeyLineColumn + 13, kKeyLineColumn + 15, Key::Ext(keys::kDel)},
    {kBottom, kKeyLineColumn + 25, kKeyLineColumn + 32, Key::Ext(keys::kF10)},
    {kLineUpRow, kRight, kRight, Key::Ext(keys::kUp)},
    {kPageUpRow, kRight, kRight, Key::Ext(keys::kPgUp)},
    {kLineDownRow, kRight, kRight, Key::Ext(keys::kDown)},
    {kPageDownRow, kRight, kRight, Key::Ext(keys::kPgDn)},
}};

bool InsideListRows(const PressInfo& p) {
  return p.row >= kFirstRow && p.row <= kLastRow && p.column >= kFirstColumn && p.column <= kLastColumn;
}

std::optional<ListKey> KeyFromPress(Ui& ui, ListCall& call, const PressInfo& p) {
  if (const Key k = KeyAtSpot(kListSpots, p.row, p.column); !k.IsNone()) return ListKey{k};
  if (InsideListRows(p)) {
    // A row past entry 800 holds no entry at all: a press on it does nothing.
    if (call.offset + (p.row - kTop) > kMaxNames) return std::nullopt;
    call.row = p.row - kTop;
    if (p.count > 1) return ListKey{Key::Char(keys::kEnter)};  // a double click
    return ListKey{{}, true};
  }
  if (p.column > kRight) {  // the strip: the letter under the press
    const uint8_t ch = CharAt(ui, p.row, p.column);
    if (ch >= 'A' && ch <= 'Z') return ListKey{Key::Char(ch)};
  }
  return std::nullopt;
}

std::optional<ListKey> KeyFromMouse(Ui& ui, ListCall& call) {
  const PressInfo left = MouseLeftPresses(ui);
  if (left.count > 0) return KeyFromPress(ui, call, left);
  if (MouseRightPresses(ui).count > 0) return ListKey{Key::Char(keys::kEsc)};
  return std::nullopt;
}

}  // namespace

ListKey WaitForListKey(Ui& ui, ListCall& call) {
  for (;;) {
    if (call.mouse) MouseShow(ui);
    if (const Key k = ReadKey(ui); !k.IsNone()) return ListKey{k};
    if (!call.mouse) continue;
    if (auto made = KeyFromMouse(ui, call)) return *made;
  }
}

}  // namespace vel
