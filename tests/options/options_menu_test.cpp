/*
 * Drives the options menu by key and by mouse and checks its drawing, its ways out and its return
 * from the windows it opens. Choosing an entry opens that window on top, and closing it draws the
 * menu again with its sweep; leaving the menu puts back the screen it found. Un-Install only sets
 * a flag in the app's loop state and closes the menu.
 */
#include "options/options_menu.h"

#include <gtest/gtest.h>

#include "options/options_fixture.h"
#include "support/test_keys.h"

namespace vel {
namespace {

using test::OptionsApp;

using test::kEsc;

// Takes a tone of 100 Hz as the sign of one rising sweep, so the count holds as long as a sweep
// contains that tone once and no other sound uses it.
int SweepsIn(const std::vector<SoundEvent>& sounds) {
  int n = 0;
  for (const SoundEvent& e : sounds) n += e.kind == SoundEvent::ToneKind && e.hz == 100;
  return n;
}

TEST(OptionsMenu, DrawingInColourAndInBlackAndWhite) {
  struct Case {
    bool mono;
    int frame, hot, text, back;
  };
  // The first letter of an entry has the hot colour and the rest the text colour: 12 and 14 on 1
  // in colour, 15 and 0 on 7 in monochrome.
  for (Case c : {Case{false, 15, 12, 14, 1}, Case{true, 0, 15, 0, 7}}) {
    OptionsApp a(3, c.mono ? kMonoSegment : kColourSegment);
    EXPECT_TRUE(a.RunUntilIdle([&] { OptionsMenu(OptionsOf(a.app)); }));
    const TextScreen& s = a.screen();
    EXPECT_EQ(s.CharAt(8, 29), glyph::kTopLeft);
    EXPECT_EQ(s.CharAt(20, 52), glyph::kBottomRight);
    EXPECT_EQ(s.CharAt(8, 31), glyph::kCloseMark);
    EXPECT_EQ(a.Text(8, 35, 48), "[Options Menu]");
    EXPECT_EQ(s.AttrAt(8, 35), AttributeOf(c.frame, c.back));
    struct Entry {
      int row, column;
      const char* text;
    };
    for (Entry e : {Entry{10, 35, "Files Menu"}, Entry{12, 35, "Set Options"}, Entry{14, 34, "Data Defaults"},
                    Entry{16, 35, "Print Menu"}, Entry{18, 34, "Un-Install TSR"}}) {
      const int n = static_cast<int>(std::string(e.text).size());
      EXPECT_EQ(a.Text(e.row, e.column, e.column + n - 1), e.text);
      EXPECT_EQ(s.CharAt(e.row, e.column - 1), ' ') << e.text;
      EXPECT_EQ(s.AttrAt(e.row, e.column), AttributeOf(c.hot, c.back)) << e.text;
      EXPECT_EQ(s.AttrAt(e.row, e.column + 1), AttributeOf(c.text, c.back)) << e.text;
    }
    // Nothing in this test fills the menu text, so these entries show that OptionsMenu does it on
    // its own.
    EXPECT_EQ(a.app.options.menuText.Text(5, 2), "1-Up Lables   (#4013)");
    EXPECT_EQ(a.app.options.menuText.Text(2, 2), "Create A New File");
  }
}

TEST(OptionsMenu, WaysToCloseTheMenu) {
  struct Case {
    const char* name;
    void (*script)(ScriptedIo&);
    bool uninstall;
  };
  // A capital E closes the menu while a small e is ignored, but U works in both cases. Rows 11 and
  // 19 lie between or below the entries, which stand on the even rows 10 to 18.
  const Case cases[] = {
      {"Esc", [](ScriptedIo& io) { io.Type(kEsc); }, false},
      {"capital E", [](ScriptedIo& io) { io.Type("E"); }, false},
      {"small e is no key, then Esc", [](ScriptedIo& io) { io.Type("exz").Type(kEsc); }, false},
      {"close mark", [](ScriptedIo& io) { io.Click(8, 31); }, false},
      {"right button", [](ScriptedIo& io) { io.RightClick(14, 40); }, false},
      {"U", [](ScriptedIo& io) { io.Type("U"); }, true},
      {"u", [](ScriptedIo& io) { io.Type("u"); }, true},
      {"a press on the Un-Install row", [](ScriptedIo& io) { io.Click(18, 45); }, true},
      {"presses between rows do nothing", [](ScriptedIo& io) { io.Click(11, 40).Click(19, 40).Type(kEsc); }, false},
  };
  for (const Case& c : cases) {
    OptionsApp a;
    a.screen();
    const TextScreen before = a.screen();
    c.script(a.io);
    OptionsMenu(OptionsOf(a.app));
    EXPECT_EQ(a.app.loop.uninstallRequested, c.uninstall) << c.name;
    EXPECT_EQ(a.screen().bytes, before.bytes) << c.name << ": the screen it found is back";
    // The saved screen is given up once it has been put back, so nothing stale remains for the
    // next opening.
    EXPECT_TRUE(a.app.options.menuScreen.empty()) << c.name;
    EXPECT_EQ(SweepsIn(a.io.sounds), 1) << c.name << ": the rising sweep once";
    EXPECT_TRUE(a.io.ScriptDone()) << c.name;
  }
}

TEST(OptionsMenu, TheSweepIsSilentWithSoundsOff) {
  OptionsApp a;
  SetField(a.app.config.record, ConfigField::SoundsOn, "N");
  // The switch points at the byte inside the configuration record, so the N set above takes effect
  // without being copied, and the record has to outlive its use by the sounds.
  a.app.ui.soundSwitch = &a.app.config.record.bytes[cfg::kSoundsOn];
  a.io.Type(kEsc);
  OptionsMenu(OptionsOf(a.app));
  EXPECT_TRUE(a.io.TonesOnly().empty());
}

TEST(OptionsMenu, EveryWindowDrawsTheMenuAgainWhenItCloses) {
  OptionsApp a;
  const TextScreen before = a.screen();
  // files (Esc in the pick list), settings (Esc), data defaults (Esc), the
  // report wizard (Esc), then Esc in the menu
  a.io.Type("f").Type(kEsc).Type("S").Type(kEsc).Type("d").Type(kEsc).Type("p").Type(kEsc).Type(kEsc);
  OptionsMenu(OptionsOf(a.app));
  // One sweep for opening the menu and one for each of the four windows that closes: 1 + 4 = 5.
  EXPECT_EQ(SweepsIn(a.io.sounds), 5);
  EXPECT_EQ(a.screen().bytes, before.bytes);
  EXPECT_FALSE(a.app.loop.uninstallRequested);
}

TEST(OptionsMenu, AFilesChoiceByMouseOpensThePickList) {
  OptionsApp a;
  // The press lands on "Files Menu", which covers columns 35 to 44 of row 10. No further input
  // follows, so the pick list is still open when the script runs out.
  a.io.Click(10, 40);
  EXPECT_TRUE(a.RunUntilIdle([&] { OptionsMenu(OptionsOf(a.app)); }));
  EXPECT_EQ(a.Text(8, 21, 34), "File Selection");
}

}  // namespace
}  // namespace vel
