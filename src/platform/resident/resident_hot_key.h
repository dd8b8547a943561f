// The pop-up hot key: the three bytes of the keyboard flag byte rule (shift
// bits that must be set, the scan code, shift bits to ignore) and the tmux
// key names that press it.
//
// A key press with the scan code counts when the flag byte, masked with
// 0x7F XOR the ignored bits, equals the required bits masked the same way.
// Either Shift key counts as the other where a Shift bit is named at all.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::resident {

namespace shift {
inline constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40;
}  // namespace shift

struct HotKeySpec {
  uint8_t required = 0;
  uint8_t scanCode = 0;
  uint8_t ignored = 0;
};

// Two or three bytes (two: nothing ignored); none for any other length.
std::optional<HotKeySpec> ParseHotKey(std::string_view bytes);

// Whether a press of scanCode with these flag bits is the hot key.
bool IsHotKey(const HotKeySpec& spec, uint8_t flags, uint8_t scanCode);

// The keys tmux binds for it, such as "M-t" and "M-T" for Alt+T with Shift
// and the lock keys ignored; empty when the scan code is not a letter or a
// digit key.
std::vector<std::string> TmuxKeyNames(const HotKeySpec& spec);

}  // namespace vel::resident
