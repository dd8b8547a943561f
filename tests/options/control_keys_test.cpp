// Ctrl+C, Ctrl+Q, Ctrl+S, Ctrl+Z and Ctrl+Backslash in the options menu and
// the settings window: keys that are none of theirs, ignored without a
// sound; the window stays as it was until a key of its own.
#include <gtest/gtest.h>

#include "options/options_menu.h"
#include "options/settings_window.h"
#include "options_fixture.h"

namespace vel {
namespace {

using test::OptionsApp;

constexpr int kControlCodes[] = {3, 17, 19, 26, 28};

// The screen and the sounds once f waits with the script used up.
template <class F>
std::pair<TextScreen, size_t> WaitingWith(std::vector<Key> keys, F f) {
  OptionsApp a;
  for (Key k : keys) a.io.Type(k);
  EXPECT_TRUE(a.RunUntilIdle([&] { f(a.app); }));
  return {a.screen(), a.io.sounds.size()};
}

TEST(ControlKeys, TheOptionsMenuIgnoresThem) {
  const auto [untouched, sounds] = WaitingWith({}, [](App& app) { OptionsMenu(OptionsOf(app)); });
  for (int code : kControlCodes) {
    const auto [screen, soundsNow] = WaitingWith({Key::Char(static_cast<uint8_t>(code))}, [](App& app) { OptionsMenu(OptionsOf(app)); });
    EXPECT_EQ(screen.bytes, untouched.bytes) << code;
    EXPECT_EQ(soundsNow, sounds) << code;
  }
}

TEST(ControlKeys, TheSettingsWindowIgnoresThem) {
  const auto [untouched, sounds] = WaitingWith({}, [](App& app) { SettingsWindow(OptionsOf(app)); });
  for (int code : kControlCodes) {
    const auto [screen, soundsNow] =
        WaitingWith({Key::Char(static_cast<uint8_t>(code))}, [](App& app) { SettingsWindow(OptionsOf(app)); });
    EXPECT_EQ(screen.bytes, untouched.bytes) << code;
    EXPECT_EQ(soundsNow, sounds) << code;
  }
}

}  // namespace
}  // namespace vel
