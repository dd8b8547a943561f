// How the list looks: the row text in both telephone forms, the frame, the
// colours of both looks and the speed search strip.
#include <gtest/gtest.h>

#include "browse/list_screen_rows.h"
#include "list_fixture.h"
#include "ui/screen_toolkit.h"

namespace vel::test {
namespace {

// Rows 7, 8 and 9 are the first three window rows and show entries 2, 3 and 4; nothing is stored
// in entry 4, so it shows dots. Each expected text fills columns 22 to 59, 38 characters. In the
// U.S. form that is 1 for the arrow, 20 for the name, 2 blanks, 14 for the number and 1 blank. The
// 'y' case pins that the switch is compared exactly: a small letter gives the European form.
TEST(ListLook, RowTextInBothTelephoneForms) {
  struct Case {
    char phoneFormat;
    const char* first;   // the highlighted row: Adams
    const char* second;  // Baker, without area code
    const char* dotted;
  } cases[] = {
      {'Y', "→Adams, John           (555) 123-4567 ", " Baker, Ann            (   ) 765-4321 ",
       " ....................  (...) ...-.... "},
      // The European form: the name part, four blanks, the ten characters.
      {'N', "→Adams, John             5551234567   ", " Baker, Ann                 7654321   ",
       " ....................    ..........   "},
      {'y', "→Adams, John             5551234567   ", " Baker, Ann                 7654321   ",
       " ....................    ..........   "},
  };
  for (const Case& c : cases) {
    ListFixture f;
    f.SetSwitch(cfg::kPhoneFormat, c.phoneFormat);
    f.SetEntry(2, "Adams, John", "5551234567", 2);
    // The number is always ten characters wide in the entry, so a missing area code is three
    // blanks in front and not a shorter string.
    f.SetEntry(3, "Baker, Ann", "   7654321", 3);
    f.Keys({kEsc});
    f.Run();
    EXPECT_EQ(f.Shown(7), c.first) << c.phoneFormat;
    EXPECT_EQ(f.Shown(8), c.second) << c.phoneFormat;
    EXPECT_EQ(f.Shown(9), c.dotted) << c.phoneFormat;
  }
}

// An entry is 33 characters: name 20, telephone 10, record number 3. A record number alone, as in
// the second check, is enough to make it count as used.
TEST(ListLook, AnEntryIsBlankOnlyWhenAllOfItIs) {
  EXPECT_TRUE(IsBlankEntry(std::string(33, ' ')));
  EXPECT_FALSE(IsBlankEntry(std::string(30, ' ') + "  7"));
  // With a blank name the number is still formatted. The row text is 36 characters here, as the
  // arrow column and the last blank are not part of it.
  EXPECT_EQ(ListRowText(std::string(20, ' ') + "5551234567" + "  9", true),
            std::string(20, ' ') + "  (555) 123-4567");
}

TEST(ListLook, FrameHeadingsArrowsAndKeyLine) {
  ListFixture f;
  f.Keys({kEsc});
  f.Run();
  const TextScreen& s = f.io().presented;
  EXPECT_EQ(f.Shown(6, 21, 60), "╒[Contact's Name]═════[Telephone Nbr]══╕");
  EXPECT_EQ(f.Shown(21, 21, 60), "╘═<Esc>═<Ins>═<Del>═══════<F10=Menu>═══╛");
  EXPECT_EQ(s.CharAt(7, 60), glyph::kTriangleUp);
  EXPECT_EQ(s.CharAt(8, 60), glyph::kArrowUp);
  EXPECT_EQ(s.CharAt(19, 60), glyph::kArrowDown);
  EXPECT_EQ(s.CharAt(20, 60), glyph::kTriangleDown);
  EXPECT_FALSE(s.cursorVisible);
  // The four edges are those of the frame itself: rows 6 and 21 are its borders, which leaves rows
  // 7 to 20 for the 14 entries.
  EXPECT_EQ(f.list().listTop, 6);
  EXPECT_EQ(f.list().listBottom, 21);
  EXPECT_EQ(f.list().listLeft, 21);
  EXPECT_EQ(f.list().listRight, 60);
}

// Expected foreground colours, each checked on background 7. The two dotted values are separate
// because in colour the highlight leaves a dotted row at 8, while in black and white it turns 0
// into 26 or 31, depending on the adapter.
struct LookCase {
  const char* name;
  int32_t segment;
  bool forceMono;
  int frame, accent, text, hot, dotted, dottedHot;
};

TEST(ListLook, ColoursOfBothLooks) {
  const LookCase cases[] = {
      {"colour", kColourSegment, false, 4, 1, 8, 4, 8, 8},
      {"monochrome adapter", kMonoSegment, false, 15, 0, 0, 26, 0, 26},
      {"black and white forced on colour", kColourSegment, true, 15, 0, 0, 31, 0, 31},
      {"black and white forced on monochrome", kMonoSegment, true, 15, 0, 0, 26, 0, 26},
  };
  for (const LookCase& c : cases) {
    ListFixture f;
    f.a.app.ui.videoSegment = c.segment;
    f.a.app.ui.forceMono = c.forceMono;
    // A value set beforehand, so that the check after the run can tell whether drawing the list
    // changed the caller's scheme.
    f.a.app.ui.scheme.input = 3;
    // Two names give all three kinds of row at once: row 7 highlighted, row 8 a plain contact, row
    // 9 dotted.
    f.AddNames({"Adams", "Baker"});
    f.Keys({kEsc});
    f.Run();
    const TextScreen& s = f.io().presented;
    EXPECT_EQ(s.AttrAt(6, 21), AttributeOf(c.frame, 7)) << c.name;
    EXPECT_EQ(s.AttrAt(21, 28), AttributeOf(c.frame, 7)) << c.name;  // a join of the key line
    EXPECT_EQ(s.AttrAt(6, 22), AttributeOf(c.accent, 7)) << c.name;
    EXPECT_EQ(s.AttrAt(21, 24), AttributeOf(c.accent, 7)) << c.name;
    EXPECT_EQ(s.AttrAt(8, 63), AttributeOf(c.accent, 7)) << c.name;
    EXPECT_EQ(s.AttrAt(7, 30), AttributeOf(c.hot, 7)) << c.name;
    EXPECT_EQ(s.AttrAt(8, 30), AttributeOf(c.text, 7)) << c.name;
    EXPECT_EQ(s.AttrAt(9, 30), AttributeOf(c.dotted, 7)) << c.name;
    EXPECT_EQ(f.a.app.ui.scheme.input, 3) << c.name;  // left as it was

    ListFixture empty;  // the highlight on a dotted row
    empty.a.app.ui.videoSegment = c.segment;
    empty.a.app.ui.forceMono = c.forceMono;
    empty.Keys({kEsc});
    empty.Run();
    EXPECT_EQ(empty.io().presented.AttrAt(7, 22), AttributeOf(c.dottedHot, 7)) << c.name;
  }
}

TEST(ListLook, TheStripNeedsAMouseAndTheSwitch) {
  struct Case {
    int mouseButtons;
    char showSpeedIndex;
    bool shown;
  } cases[] = {{3, 'Y', true}, {3, 'N', false}, {3, 'y', false}, {0, 'Y', false}};
  for (const Case& c : cases) {
    ListFixture f(c.mouseButtons);
    f.SetSwitch(cfg::kShowSpeedIndex, c.showSpeedIndex);
    f.Keys({kEsc});
    f.Run();
    const TextScreen& s = f.io().presented;
    // Comparing with c.shown tests both directions, so a strip that appears when it must not fails
    // too. Its letters stand in pairs on rows 8 to 20, 13 rows for 26 letters.
    EXPECT_EQ(s.CharAt(7, 62) == glyph::kTopLeft, c.shown) << c.mouseButtons << c.showSpeedIndex;
    EXPECT_EQ(f.Shown(8, 63, 64) == "AB", c.shown);
    EXPECT_EQ(f.Shown(20, 63, 64) == "YZ", c.shown);
    EXPECT_EQ(f.Shown(7, 63, 64), c.shown ? "══" : "  ");  // the strip box has no close mark
  }
}

}  // namespace
}  // namespace vel::test
