#include "platform/resident/resident_hot_key.h"

#include <algorithm>

namespace vel::resident {

namespace {

constexpr uint8_t kBothShifts = shift::kRightShift | shift::kLeftShift;

// The character of a scan code on the US keyboard, 0 for none: the digit
// row and the three letter rows.
char CharacterOf(uint8_t scanCode) {
  static constexpr struct {
    uint8_t first;
    std::string_view keys;
  } kRows[] = {{0x02, "1234567890"}, {0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}};
  for (const auto& row : kRows)
    if (scanCode >= row.first && scanCode < row.first + row.keys.size()) return row.keys[scanCode - row.first];
  return 0;
}

// Either Shift stands for both where a Shift bit is named.
uint8_t BothShiftsIfAny(uint8_t bits) { return (bits & kBothShifts) ? (bits | kBothShifts) : bits; }

// The key tmux reports for a press of c with these flags; empty when it has
// no name of its own (a shifted digit depends on the keyboard layout).
std::string TmuxName(char c, uint8_t flags) {
  const bool shifted = (flags & kBothShifts) != 0;
  std::string key;
  if (c >= 'a' && c <= 'z') {
    const bool upper = shifted != ((flags & shift::kCapsLock) != 0);
    key = upper ? static_cast<char>(c - 'a' + 'A') : c;
  } else {
    if (shifted) return {};
    key = c;
  }
  std::string name;
  if (flags & shift::kCtrl) name += "C-";
  if (flags & shift::kAlt) name += "M-";
  return name + key;
}

}  // namespace

std::optional<HotKeySpec> ParseHotKey(std::string_view bytes) {
  if (bytes.size() != 2 && bytes.size() != 3) return std::nullopt;
  HotKeySpec s;
  s.required = static_cast<uint8_t>(bytes[0]);
  s.scanCode = static_cast<uint8_t>(bytes[1]);
  s.ignored = bytes.size() == 3 ? static_cast<uint8_t>(bytes[2]) : 0;
  return s;
}

bool IsHotKey(const HotKeySpec& spec, uint8_t flags, uint8_t scanCode) {
  if (scanCode != spec.scanCode) return false;
  const bool shiftNamed = ((spec.required | spec.ignored) & kBothShifts) != 0;
  const uint8_t mask = 0x7F ^ (shiftNamed ? BothShiftsIfAny(spec.ignored) : spec.ignored);
  const uint8_t f = shiftNamed ? BothShiftsIfAny(flags) : flags;
  const uint8_t r = shiftNamed ? BothShiftsIfAny(spec.required) : spec.required;
  return (f & mask) == (r & mask);
}

std::vector<std::string> TmuxKeyNames(const HotKeySpec& spec) {
  std::vector<std::string> names;
  const char c = CharacterOf(spec.scanCode);
  if (c == 0) return names;
  // Every state of Shift, Ctrl, Alt and Caps Lock that counts; Scroll Lock
  // and Num Lock change nothing a letter key sends.
  static constexpr uint8_t kStates[] = {0, shift::kLeftShift, shift::kRightShift, kBothShifts};
  for (uint8_t s : kStates)
    for (uint8_t more = 0; more < 8; ++more) {
      const uint8_t flags = s | ((more & 1) ? shift::kCtrl : 0) | ((more & 2) ? shift::kAlt : 0) |
                            ((more & 4) ? shift::kCapsLock : 0);
      if (!IsHotKey(spec, flags, spec.scanCode)) continue;
      const std::string name = TmuxName(c, flags);
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  return names;
}

}  // namespace vel::resident
