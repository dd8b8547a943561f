/*
 * Checks the settings window: five toggles with a text for each state, the About box, and the ways
 * to leave. The window reads VELLAMOR.CFG each time it opens and writes it only when it is left,
 * so a run that ends with the script used up changes nothing on disk. Many tests rely on that and
 * open the window two or three times on the same app, each time starting again from the stored
 * bytes.
 */
#include "options/settings_window.h"

#include <gtest/gtest.h>

#include "options/menu_text.h"
#include "options/options_fixture.h"
#include "options/options_menu.h"
#include "store/configuration.h"
#include "support/test_keys.h"
#include "ui/text.h"

namespace vel {
namespace {

using test::OptionsApp;

using test::kEsc;

// Entry i stands on row 8 + 2i, so entry 1 is on row 10 and entry 5 on row 18. Columns 30 to 55
// hold the number, the bracket, a blank and 23 characters of text.
std::string Entry(const OptionsApp& a, int i) { return a.Text(8 + 2 * i, 30, 55); }

struct ToggleCase {
  char key;
  int offset;           // the configuration byte
  char before, after;   // "before" is the default of an empty file
  const char* shownBefore;
  const char* shownAfter;
};

TEST(SettingsWindow, EachToggleShowsItsTextAndIsWrittenOnLeaving) {
  const ToggleCase cases[] = {
      {'1', cfg::kMonoDisplay, 'N', 'Y', "Display: COLOR", "Display: MONO"},
      {'2', cfg::kSoundsOn, 'Y', 'N', "Sounds: ON", "Sounds: OFF"},
      {'3', cfg::kPhoneFormat, 'Y', 'N', "U.S. Telephone# Format", "European Phone# Format"},
      {'4', cfg::kConfirmDeletions, 'Y', 'N', "Confirm Deletions", "Do NOT Confirm Deletions"},
      {'5', cfg::kShowSpeedIndex, 'Y', 'N', "Show Speed Search Index", "Hide Speed Search Index"},
  };
  // Each case opens the window three times: to see the default, to see the toggled text, and to
  // toggle and leave.
  for (const ToggleCase& c : cases) {
    const int i = c.key - '0';
    OptionsApp a;
    SetMenuScheme(a.ui());
    EXPECT_TRUE(a.RunUntilIdle([&] { SettingsWindow(OptionsOf(a.app)); }));
    EXPECT_EQ(Entry(a, i), std::string(1, c.key) + "] " + PadTo(c.shownBefore, 23)) << c.key;
    EXPECT_EQ(a.Text(20, 30, 46), "6] About Vellamor");

    a.io.Type(std::string(1, c.key));
    EXPECT_TRUE(a.RunUntilIdle([&] { SettingsWindow(OptionsOf(a.app)); }));
    EXPECT_EQ(Entry(a, i), std::string(1, c.key) + "] " + PadTo(c.shownAfter, 23)) << c.key;
    EXPECT_EQ(a.app.options.menuText.Text(3, i), c.shownAfter);
    EXPECT_EQ(a.home.Size("VELLAMOR.CFG"), 0u) << "nothing is written before the window is left";

    // the window reads the file again: one toggle, then leave
    a.io.Type(std::string(1, c.key)).Type("O");
    // The toggle of the run before was never written, so this one starts from the default again.
    // For key 2 that means Y becomes N and N is stored; had the earlier change been kept, the file
    // would hold Y.
    SettingsWindow(OptionsOf(a.app));
    const std::string file = a.home.Read("VELLAMOR.CFG");
    ASSERT_EQ(file.size(), 64u);
    EXPECT_EQ(file[c.offset], c.after) << c.key;
    // No toggle touches this byte, so its default is written along with the changed one.
    EXPECT_EQ(file[cfg::kNameOrder], 'L');
  }
}

TEST(SettingsWindow, AnyOtherByteCountsAsTheOtherChoiceAndBecomesY) {
  OptionsApp a;
  std::string stored(64, ' ');
  stored[cfg::kSoundsOn] = 'n';  // sounds on, but the window shows OFF
  a.home.Write("VELLAMOR.CFG", stored);
  // The window treats every byte other than Y as the second choice, so toggling the small n gives
  // Y and not N.
  a.io.Type("2").Type(kEsc);
  SettingsWindow(OptionsOf(a.app));
  EXPECT_EQ(a.home.Read("VELLAMOR.CFG")[cfg::kSoundsOn], 'Y');
}

TEST(SettingsWindow, ChangesNotWrittenAreDropped) {
  OptionsApp a;
  // Changed in memory only. The file is still empty, so the window shows the default, ON.
  SetField(a.app.config.record, ConfigField::SoundsOn, "N");
  EXPECT_TRUE(a.RunUntilIdle([&] { SettingsWindow(OptionsOf(a.app)); }));
  EXPECT_EQ(Entry(a, 2), "2] " + PadTo("Sounds: ON", 23));
}

TEST(SettingsWindow, TheDisplayToggleAndTheAdapter) {
  struct Case {
    int32_t segment;
    bool forceMonoAfterOff;
  };
  for (Case c : {Case{kColourSegment, false}, Case{kMonoSegment, true}}) {
    OptionsApp a(3, c.segment);
    std::string stored(64, ' ');
    stored[cfg::kMonoDisplay] = 'Y';
    a.home.Write("VELLAMOR.CFG", stored);
    // The app loaded its configuration before the file above was written, so it has to be loaded
    // again to pick up the Y.
    LoadConfiguration(a.app.config, a.app.loop.configFileName, a.app.ui);
    EXPECT_TRUE(a.app.ui.forceMono);
    a.io.Type("1");
    EXPECT_TRUE(a.RunUntilIdle([&] { SettingsWindow(OptionsOf(a.app)); }));
    EXPECT_EQ(Entry(a, 1), "1] " + PadTo("Display: COLOR", 23));
    // Turning the setting off brings back colour only on a colour adapter; on the monochrome
    // segment forceMono stays set.
    EXPECT_EQ(a.app.ui.forceMono, c.forceMonoAfterOff) << "a monochrome adapter keeps its look";
    // the window reads the file again ("Y"): off and on again, then leave
    a.io.Type("1").Type("1").Type(kEsc);
    // The stored Y goes to N and back to Y, so this also shows that a second toggle undoes the
    // first.
    SettingsWindow(OptionsOf(a.app));
    EXPECT_EQ(a.home.Read("VELLAMOR.CFG")[cfg::kMonoDisplay], 'Y');
    EXPECT_TRUE(a.app.ui.forceMono);
  }
}

TEST(SettingsWindow, MousePresses) {
  struct Case {
    const char* name;
    void (*script)(ScriptedIo&);
    char sounds;  // the SoundsOn byte written
  };
  // Row 12 is the Sounds entry, and only its number in column 30 reacts. The press on row 8 leaves
  // the window. In the last case two presses cancel out, so Y is written.
  const Case cases[] = {
      {"on the number toggles", [](ScriptedIo& io) { io.Click(12, 30).Click(8, 30); }, 'N'},
      {"on the text does nothing", [](ScriptedIo& io) { io.Click(12, 35).Click(8, 30); }, 'Y'},
      {"right button leaves", [](ScriptedIo& io) { io.Click(12, 30).Click(12, 30).RightClick(16, 30); }, 'Y'},
  };
  for (const Case& c : cases) {
    OptionsApp a;
    c.script(a.io);
    SettingsWindow(OptionsOf(a.app));
    EXPECT_EQ(a.home.Read("VELLAMOR.CFG")[cfg::kSoundsOn], c.sounds) << c.name;
    EXPECT_TRUE(a.io.ScriptDone()) << c.name;
  }
}

TEST(SettingsWindow, TheAboutBoxWithAndWithoutTheInstalledLine) {
  for (bool resident : {false, true}) {
    OptionsApp a;
    a.app.start.noResident = !resident;
    a.io.Type("6").Type("O");
    SettingsWindow(OptionsOf(a.app));
    // The About box has closed again by the time the call returns, so the recorded frames are
    // searched instead of the screen.
    EXPECT_TRUE(a.EverShown(7, 17, "Vellamor v:5.0a")) << resident;
    EXPECT_EQ(a.EverShown(15, 19, "Installed."), resident);
    // The time is read from the scripted clock, which the pause moves forward.
    EXPECT_GE(a.io.NowMs(), 1000) << "the extra second that no key cuts short";
    EXPECT_TRUE(a.app.options.settingsScreen.empty());
  }
}

TEST(SettingsWindow, ThroughTheMenuSoundsOffIsWritten) {
  OptionsApp a;
  // The first Esc leaves the settings window and writes the file; the second closes the menu.
  a.io.Type("s").Type("2").Type(kEsc).Type(kEsc);
  OptionsMenu(OptionsOf(a.app));
  EXPECT_EQ(a.home.Read("VELLAMOR.CFG")[cfg::kSoundsOn], 'N');
}

}  // namespace
}  // namespace vel
