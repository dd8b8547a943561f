/*
 * Drives PickList with scripted keys and mouse presses and checks the text it returns, the window
 * it draws and the tones it makes. CatalogueItems builds a numbered list and Picker supplies the
 * screen, the colours and the call. The script is queued first, because PickList reads it until
 * Enter, Esc or a press ends the call. A chosen catalogue item is recognised by its three-digit
 * number. The first item stands on row 9, and for these 46-character items the cursor marker is in
 * column 16 and the text starts in column 17.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/scripted_app.h"
#include "support/test_keys.h"
#include "ui/screen_toolkit.h"

namespace vel {
namespace {

using test::kEnter;
using test::ScriptedApp;

// The five values differ, so a cell painted with the wrong entry of the scheme shows up in the
// attribute checks.
constexpr int kFrame = 9, kAccent = 0, kHot = 4, kBack = 7, kText = 1;

// Items shaped like the catalogue's: a blank, three digits, a blank, a
// 40-character description and a mark, 46 characters in all.
std::vector<std::string> CatalogueItems(int n, int checked = 0) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) {
    char buf[64];
    // 1 + 3 + 1 + 40 makes 45 characters, which fit the buffer with their terminator. The padding
    // to 40 gives short and long numbers the same length.
    std::snprintf(buf, sizeof buf, " %03d %-40s", i, ("Book " + std::to_string(i)).c_str());
    // Character 46 is the check mark or a blank, so marking an item does not widen the window. As
    // i starts at 1, checked = 0 marks none.
    items.push_back(std::string(buf) + (i == checked ? char(glyph::kCheck) : ' '));
  }
  items.emplace_back();  // the list ends at the first empty text
  return items;
}

struct Picker {
  ScriptedApp a;
  explicit Picker(int mouseButtons = 3) : a(mouseButtons) {
    // Filled by position, so the values must stay in the order of Scheme's fields.
    a.ui().scheme = Scheme{kBack, kText, kFrame, kAccent, kHot, 1};
  }
  std::string Run(const std::vector<std::string>& items) { return PickList(a.ui(), items); }
  ScriptedIo& io() { return a.io; }
};

TEST(PickList, GeometryFollowsTheLongestItemAndTheCount) {
  struct Case {
    int items, left, right, bottom;
    std::vector<std::pair<int, uint8_t>> markers;  // row, character in the right border
  };
  // Half of 46 is 23, hence left 38 - 23 = 15 and right 43 + 23 = 66. The bottom border is on row
  // 9 + count, 11 for two items, but no lower than 20, which leaves 11 item rows for 12 and for 30
  // items. Two rows have room for the step arrows alone; the taller window adds the paging
  // triangles above and below them.
  const Case cases[] = {
      {2, 15, 66, 11, {{9, 24}, {10, 25}}},
      {12, 15, 66, 20, {{9, 30}, {10, 24}, {18, 25}, {19, 31}}},
      {30, 15, 66, 20, {{9, 30}, {10, 24}, {18, 25}, {19, 31}}},
  };
  for (const Case& c : cases) {
    Picker p(0);
    // Esc ends the call at once and leaves the opening picture on the screen for the checks.
    p.io().Type(Key::Char(keys::kEsc));
    EXPECT_EQ(p.Run(CatalogueItems(c.items)), "");
    const TextScreen& s = p.a.screen();
    EXPECT_EQ(s.CharAt(8, c.left), glyph::kTopLeft) << c.items;
    EXPECT_EQ(s.CharAt(8, c.right), glyph::kTopRight) << c.items;
    EXPECT_EQ(s.CharAt(c.bottom, c.left), glyph::kBottomLeft) << c.items;
    EXPECT_EQ(p.a.Text(8, c.left + 1, c.left + 14), "File Selection");
    EXPECT_EQ(s.AttrAt(8, c.left + 1), AttributeOf(kFrame, kBack));
    for (int r = 9; r < c.bottom; ++r) {
      // Rows without a marker must still show the plain side line.
      uint8_t expected = glyph::kSide;
      for (auto [row, ch] : c.markers)
        if (row == r) expected = ch;
      EXPECT_EQ(s.CharAt(r, c.right), expected) << c.items << " row " << r;
      if (expected != glyph::kSide) {
        EXPECT_EQ(s.AttrAt(r, c.right), AttributeOf(kAccent, kBack));
      }
    }
    // every row shows its item after the marker column, then two blanks
    for (int r = 1; r <= c.bottom - 9; ++r)
      EXPECT_EQ(p.a.Text(8 + r, c.left + 2, c.left + 5), " " + std::string(3 - std::to_string(r).size(), '0') +
                                                           std::to_string(r));
    EXPECT_EQ(p.a.Text(9, c.left + 1, c.left + 1), ">");
    EXPECT_EQ(s.AttrAt(9, c.left + 1), AttributeOf(kHot, kBack));
    EXPECT_EQ(s.AttrAt(10, c.left + 3), AttributeOf(kText, kBack));
  }
}

TEST(PickList, OddLengthItemsAndNarrowWindow) {
  Picker p(0);
  p.io().Type(kEnter);
  // The result is the item as passed in, without the blanks drawn after it.
  EXPECT_EQ(p.Run({"abc", "defgh", ""}), "abc");
  // maxLen 5: left 38 - 2 = 36, right 43 + 2 = 45; item, blanks to maxLen + 2
  // (the title is wider than such a window and runs over its frame)
  EXPECT_EQ(p.a.screen().CharAt(11, 36), glyph::kBottomLeft);
  EXPECT_EQ(p.a.screen().CharAt(11, 45), glyph::kBottomRight);
  // Nine columns: the cursor marker, abc padded to 7 cells, and the up arrow in the right border,
  // which Text returns as three UTF-8 bytes.
  EXPECT_EQ(p.a.Text(9, 37, 45), ">abc    \xe2\x86\x91");
  EXPECT_EQ(p.a.Text(10, 37, 45), " defgh  \xe2\x86\x93");
}

TEST(PickList, TheCurrentEntryBlinksInTheTextColour) {
  Picker p(0);
  p.io().Type(Key::Char(keys::kEsc));
  // Item 2 is the checked one while the cursor stays on item 1, so the two colourings can be told
  // apart.
  p.Run(CatalogueItems(2, 2));
  const TextScreen& s = p.a.screen();
  // The item starts in column 17, so its 46th character falls in column 62.
  EXPECT_EQ(s.CharAt(10, 62), glyph::kCheck);
  EXPECT_EQ(s.AttrAt(10, 16), AttributeOf(kText, kBack)) << "the marker column keeps its colour";
  EXPECT_EQ(s.AttrAt(10, 17), AttributeOf(kText + 16, kBack));
  EXPECT_EQ(s.AttrAt(10, 62), AttributeOf(kText + 16, kBack));
  EXPECT_EQ(s.AttrAt(9, 17), AttributeOf(kHot, kBack));
}

struct KeyCase {
  const char* name;
  int items;
  std::vector<Key> keys;  // the last one ends the call
  std::string chosenNumber;
  std::vector<int> tones;
};

Key Ext(uint8_t scan) { return Key::Ext(scan); }

TEST(PickList, KeysCorrectionsAndEndTones) {
  // Twelve items exceed the 11 rows by one, so End reaches 011 and one Down scrolls to 012. With
  // 30, the first PgDn goes to the bottom row, 011, and the second moves the page by 10 to items
  // 11 through 21. The third would need item 31, so it stops at 20 through 30 with a 500 Hz tone,
  // and the fourth cannot move and sounds again. The upper end of the list sounds at 1500 Hz.
  const KeyCase cases[] = {
      {"Up on the first item", 12, {Ext(keys::kUp), kEnter}, "001", {1500}},
      {"PgUp at the top", 12, {Ext(keys::kPgUp), kEnter}, "001", {1500}},
      {"Down on the last item", 2, {Ext(keys::kDown), Ext(keys::kDown), kEnter}, "002", {500}},
      {"Down scrolls one", 12, {Ext(keys::kEnd), Ext(keys::kDown), kEnter}, "012", {}},
      {"Down past the end", 12, {Ext(keys::kEnd), Ext(keys::kDown), Ext(keys::kDown), kEnter}, "012", {500}},
      {"PgDn goes to the bottom row first", 30, {Ext(keys::kPgDn), kEnter}, "011", {}},
      {"PgDn by rows - 1", 30, {Ext(keys::kPgDn), Ext(keys::kPgDn), kEnter}, "021", {}},
      {"PgDn stops at the last page", 30,
       {Ext(keys::kPgDn), Ext(keys::kPgDn), Ext(keys::kPgDn), Ext(keys::kPgDn), kEnter}, "030", {500, 500}},
      {"Home keeps the page", 30, {Ext(keys::kPgDn), Ext(keys::kPgDn), Ext(keys::kHome), kEnter}, "011", {}},
      {"PgUp back by rows - 1", 30,
       {Ext(keys::kPgDn), Ext(keys::kPgDn), Ext(keys::kHome), Ext(keys::kPgUp), kEnter}, "001", {}},
      {"other keys change nothing", 12, {Key::Char('x'), Ext(keys::kF10), Ext(keys::kDown), kEnter}, "002", {}},
  };
  for (const KeyCase& c : cases) {
    Picker p(0);
    p.a.ui().soundSwitch = "N";  // the end tones sound all the same
    for (Key k : c.keys) p.io().Type(k);
    const std::string got = p.Run(CatalogueItems(c.items));
    // The number follows one blank. These scripts end with Enter, so a chosen item is expected,
    // and substr(1, 3) needs a text that is not empty.
    EXPECT_EQ(got.substr(1, 3), c.chosenNumber) << c.name;
    std::vector<int> tones;
    for (const SoundEvent& e : p.io().TonesOnly()) {
      tones.push_back(e.hz);
      EXPECT_DOUBLE_EQ(e.ticks, 0.1) << c.name;
    }
    EXPECT_EQ(tones, c.tones) << c.name;
  }
}

TEST(PickList, PgDnMakesTheOldBottomItemTheTopItem) {
  Picker p(0);
  // The first PgDn only takes the cursor to the bottom row, so a second is needed to move the
  // page.
  p.io().Ext(keys::kPgDn).Ext(keys::kPgDn).Type(Key::Char(keys::kEsc));
  p.Run(CatalogueItems(30));
  EXPECT_EQ(p.a.Text(9, 17, 20), " 011");
  EXPECT_EQ(p.a.Text(19, 17, 20), " 021");
  // The cursor stays on the bottom row while the page moves under it.
  EXPECT_EQ(p.a.Text(19, 16, 16), ">");
}

// Each script ends with a press, as a user with the mouse in hand would.
TEST(PickList, MouseRules) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*script)(ScriptedIo&);
    std::string chosenNumber;  // "" for an empty result
    int cursorRow;             // where ">" stands at the end of an escape
  };
  // Row 11 is the third item row, hence 003. The triangles on rows 9 and 19 of the right border
  // act as PgUp and PgDn: the first press goes to the edge row, the second turns the page, and row
  // 9 then shows item 11. In the last two rows the stray press must leave the list open, so that
  // the double click on row 10 still chooses 002.
  const Case cases[] = {
      {"double click chooses", [](ScriptedIo& io) { io.DoubleClick(11, 30); }, "003", 0},
      {"single click only moves the cursor", [](ScriptedIo& io) { io.Click(11, 30).RightClick(11, 30); }, "", 11},
      {"right click anywhere escapes", [](ScriptedIo& io) { io.RightClick(19, 66); }, "", 9},
      {"close mark escapes", [](ScriptedIo& io) { io.Click(8, 17); }, "", 9},
      {"down triangle pages", [](ScriptedIo& io) { io.Click(19, 66).Click(19, 66).DoubleClick(9, 20); }, "011", 0},
      {"up triangle pages back",
       [](ScriptedIo& io) { io.Click(19, 66).Click(19, 66).Click(9, 66).Click(9, 66).DoubleClick(9, 20); }, "001", 0},
      {"down arrow steps", [](ScriptedIo& io) { io.Click(18, 66).RightClick(12, 30); }, "", 10},
      {"a press beside the window is dropped", [](ScriptedIo& io) { io.DoubleClick(11, 70).DoubleClick(10, 30); }, "002", 0},
      {"a press on the frame does nothing", [](ScriptedIo& io) { io.DoubleClick(12, 15).DoubleClick(10, 30); }, "002", 0},
  };
  for (const Case& c : cases) {
    Picker p(3);
    c.script(p.io());
    const std::string got = p.Run(CatalogueItems(30));
    // An escape returns an empty text, on which substr(1, 3) would throw.
    EXPECT_EQ(got.empty() ? "" : got.substr(1, 3), c.chosenNumber) << c.name;
    // Rows that choose an item carry 0 and skip the marker check.
    if (c.cursorRow != 0) {
      EXPECT_EQ(p.a.Text(c.cursorRow, 16, 16), ">") << c.name;
    }
    // An unread press would mean that the call ended too early, even if the result happens to
    // match.
    EXPECT_TRUE(p.io().ScriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace vel
