// The hot-key rule of the keyboard flag byte, and the tmux keys it binds.
#include "platform/resident/resident_hot_key.h"

#include <gtest/gtest.h>

namespace vel::resident {
namespace {

using namespace shift;

// A hot key is given as a few bytes, parsed by ParseHotKey, and then used in two ways: IsHotKey
// tests it against a flag byte and a scan code, and TmuxKeyNames lists the tmux keys that stand
// for it. The bytes are the flags required, the scan code and, if there is a third, the flags
// ignored. Flags neither required nor ignored must be off.
constexpr uint8_t kT = 0x14, kY = 0x15;

// The ignored byte 0x73 covers both Shift bits (0x03) and the three lock bits (0x70), but not Ctrl
// (0x04).
HotKeySpec AltT() { return *ParseHotKey(std::string_view("\x08\x14\x73", 3)); }

TEST(HotKey, AltTWithOrWithoutShiftAndWhateverTheLocksSay) {
  const struct {
    const char* what;
    uint8_t flags, scan;
    bool hot;
  } cases[] = {
      {"Alt+T", kAlt, kT, true},
      {"Alt+Shift+T, left Shift", kAlt | kLeftShift, kT, true},
      {"Alt+Shift+T, right Shift", kAlt | kRightShift, kT, true},
      {"Alt+T with Caps Lock on", kAlt | kCapsLock, kT, true},
      {"Alt+T with Num and Scroll Lock on", kAlt | kNumLock | kScrollLock, kT, true},
      {"Alt+T in insert mode (bit 0x80 never counts)", kAlt | 0x80, kT, true},
      {"Ctrl+Alt+T", kCtrl | kAlt, kT, false},
      {"Ctrl+T", kCtrl, kT, false},
      {"T alone", 0, kT, false},
      {"Shift+T", kLeftShift, kT, false},
      {"Alt+Y", kAlt, kY, false},
  };
  // Ctrl+Alt+T fails because Ctrl is down and not ignored, Shift+T because the required Alt is
  // missing.
  for (const auto& c : cases) EXPECT_EQ(IsHotKey(AltT(), c.flags, c.scan), c.hot) << c.what;
}

TEST(HotKey, EitherShiftCountsWhereAShiftBitIsNamed) {
  // Alt + right Shift required: the left one does as well.
  const HotKeySpec s = *ParseHotKey(std::string_view("\x09\x14", 2));
  // The required byte 0x09 is Alt (0x08) with right Shift (0x01).
  EXPECT_TRUE(IsHotKey(s, kAlt | kRightShift, kT));
  EXPECT_TRUE(IsHotKey(s, kAlt | kLeftShift, kT));
  EXPECT_FALSE(IsHotKey(s, kAlt, kT));
  // Nothing ignored and no Shift named: a lock key on is another state.
  const HotKeySpec plain = *ParseHotKey(std::string_view("\x08\x14", 2));
  EXPECT_TRUE(IsHotKey(plain, kAlt, kT));
  EXPECT_FALSE(IsHotKey(plain, kAlt | kCapsLock, kT));
}

TEST(HotKey, TwoOrThreeBytes) {
  // The lengths are spelled out because the last case ends in a zero byte, which would otherwise
  // end the string at three bytes and make it valid.
  for (std::string_view bad : {std::string_view(), std::string_view("\x08", 1), std::string_view("\x08\x14\x73\x00", 4)})
    EXPECT_FALSE(ParseHotKey(bad).has_value()) << bad.size() << " bytes";
  const HotKeySpec s = *ParseHotKey(std::string_view("\x08\x14", 2));
  EXPECT_EQ(s.required, 0x08);
  EXPECT_EQ(s.scanCode, 0x14);
  EXPECT_EQ(s.ignored, 0x00);
}

TEST(HotKey, TheTmuxKeysOfAHotKey) {
  using Names = std::vector<std::string>;
  const struct {
    const char* what;
    std::string spec;
    // Each ignored modifier doubles the names: 0x77 ignores Shift and Ctrl, so Alt+T has 2 x 2 =
    // 4. Shift shows as a capital letter, and the locks add no names.
    Names names;
  } cases[] = {
      {"Alt+T, Shift and locks ignored", "\x08\x14\x73", {"M-t", "M-T"}},
      {"Alt+T, nothing ignored", std::string("\x08\x14", 2), {"M-t"}},
      {"Alt+Shift+T", std::string("\x0A\x14", 2), {"M-T"}},
      {"Ctrl+Alt+T", std::string("\x0C\x14", 2), {"C-M-t"}},
      {"Alt+T, Ctrl ignored too", "\x08\x14\x77", {"M-t", "C-M-t", "M-T", "C-M-T"}},
      {"Alt+5, Shift ignored: a shifted digit has no name of its own", "\x08\x06\x03", {"M-5"}},
      {"a scan code that is no letter or digit (F1)", "\x08\x3B\x73", {}},
  };
  for (const auto& c : cases) {
    Names got = TmuxKeyNames(*ParseHotKey(c.spec));
    Names want = c.names;
    // Both lists are sorted because the order of the names does not matter.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.what;
  }
}

}  // namespace
}  // namespace vel::resident
