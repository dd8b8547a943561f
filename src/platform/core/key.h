// The key model: nothing, an ordinary character, or an extended key (a 0 byte
// followed by a scan code). A key is always identified by kind and code
// together: 72 is both the letter H and Up.
//
// A character typed that code page 437 has no code for (a Polish L with
// stroke, the euro sign) is a key of its own kind, Foreign, with code 0: it
// can be stored nowhere, but the field editor refuses it audibly instead of
// letting it vanish. Every other screen reads past it (ui's ReadKey).
#pragma once
#include <cstdint>
#include <string>

namespace vel {

struct Key {
  enum Kind : uint8_t { None, Ordinary, Extended, Foreign };
  Kind kind = None;
  uint8_t code = 0;

  static constexpr Key Char(uint8_t c) { return Key{Ordinary, c}; }
  static constexpr Key Ext(uint8_t scan) { return Key{Extended, scan}; }
  static constexpr Key NotInCodePage() { return Key{Foreign, 0}; }
  constexpr bool IsNone() const { return kind == None; }
  constexpr bool Is(uint8_t c) const { return kind == Ordinary && code == c; }
  constexpr bool IsExt(uint8_t scan) const { return kind == Extended && code == scan; }
  constexpr bool operator==(const Key&) const = default;
  // The key as read: "", one character, or "\0" + scan code (a Foreign key
  // has no text).
  std::string AsText() const {
    if (kind == None || kind == Foreign) return {};
    if (kind == Ordinary) return std::string(1, static_cast<char>(code));
    return std::string{'\0', static_cast<char>(code)};
  }
};

namespace keys {
inline constexpr uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
// scan codes of the extended keys
inline constexpr uint8_t kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
                         kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kShiftF10 = 93;
}  // namespace keys

}  // namespace vel
