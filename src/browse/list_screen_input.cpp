// Input of the list screen: typed keys, and presses turned into keys.
#include <array>
#include <optional>

#include "browse/list_screen_call.h"
#include "browse/list_screen_rows.h"
#include "ui/hot_spots.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"

namespace vel {

namespace {

// The letters inside the brackets of the key line, and the scroll arrows on
// the right border.
constexpr std::array<HotSpot, 8> kListSpots = {{
    {21, 24, 26, Key::Char(keys::kEsc)},
    {21, 30, 32, Key::Ext(keys::kIns)},
    {21, 36, 38, Key::Ext(keys::kDel)},
    {21, 48, 55, Key::Ext(keys::kF10)},
    {8, 60, 60, Key::Ext(keys::kUp)},
    {7, 60, 60, Key::Ext(keys::kPgUp)},
    {19, 60, 60, Key::Ext(keys::kDown)},
    {20, 60, 60, Key::Ext(keys::kPgDn)},
}};

bool InsideListRows(const PressInfo& p) { return p.row >= 7 && p.row <= 20 && p.column >= 22 && p.column <= 59; }

std::optional<ListKey> KeyFromPress(Ui& ui, ListCall& call, const PressInfo& p) {
  if (const Key k = KeyAtSpot(kListSpots, p.row, p.column); !k.IsNone()) return ListKey{k};
  if (InsideListRows(p)) {
    // A row past entry 800 holds no entry at all: a press on it does nothing.
    if (call.offset + (p.row - 6) > kMaxNames) return std::nullopt;
    call.row = p.row - 6;
    if (p.count > 1) return ListKey{Key::Char(keys::kEnter)};  // a double click
    return ListKey{{}, true};
  }
  if (p.column > 60) {  // the strip: the letter under the press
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
