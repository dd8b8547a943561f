// The speed search: typed keys and strip letters jump to names.
#include <gtest/gtest.h>

#include "browse/list_screen_rows.h"
#include "list_fixture.h"

namespace vel::test {
namespace {

struct SearchCase {
  const char* name;
  std::vector<Key> keys;
  int index;
  int clicks;
};

TEST(ListSpeedSearch, AdamsMillerNolan) {
  const std::vector<SearchCase> cases = {
      {"a lower-case letter finds the name", {Key::Char('m')}, 3, 0},
      {"a capital finds it too", {Key::Char('N')}, 4, 0},
      {"no name starts with B: the first name not below B", {Key::Char('B')}, 3, 0},
      {"nothing starts with or follows O: nothing moves", {Key::Char('n'), Key::Char('O')}, 4, 0},
      {"a blank sorts below every name: the top, with a click", {Key::Char('n'), Key::Char(' ')}, 2, 1},
      {"a digit goes to the first name above it", {Key::Char('n'), Key::Char('5')}, 2, 0},
      {"an unlisted extended key goes to the top", {Key::Char('n'), Key::Ext(keys::kLeft)}, 2, 1},
  };
  for (const SearchCase& c : cases) {
    ListFixture f;
    f.AddNames({"Adams, John", "Miller, Ann", "Nolan, Bob"});
    for (Key k : c.keys) f.io().Type(k);
    f.io().Type(kEsc);
    f.Run();
    EXPECT_EQ(f.list().rememberedIndex, c.index) << c.name;
    EXPECT_EQ(f.list().rememberedOffset, 1) << c.name;
    EXPECT_EQ(f.Clicks(), c.clicks) << c.name;
  }
}

// Entries 2 to 39 start with A, 40 to 61 with K: K lands entry 40 mid-window.
TEST(ListSpeedSearch, AFoundEntryLandsOnTheMiddleRow) {
  ListFixture f;
  std::vector<std::string> names;
  for (int i = 2; i <= 39; ++i) names.push_back("A" + std::to_string(100 + i));
  for (int i = 40; i <= 61; ++i) names.push_back("K" + std::to_string(100 + i));
  f.AddNames(names);
  f.Keys({Key::Char('k'), kEsc});
  f.Run();
  EXPECT_EQ(f.list().rememberedOffset, 32);
  EXPECT_EQ(f.list().rememberedIndex, 40);
  EXPECT_EQ(f.ArrowRow(), 8);
  EXPECT_EQ(f.Shown(14, 22, 26), "→K140");
}

TEST(ListSpeedSearch, FoldsOnlyAToZOfTheEntries) {
  ListFixture f;
  f.AddNames({"adams", "\x8E" "lund", "\x84" "berg"});  // Ä and ä
  // ä typed is upper-cased to Ä and finds the entry starting with Ä, not ä.
  f.Keys({Key::Char(132), kEsc});
  f.Run();
  EXPECT_EQ(f.list().rememberedIndex, 3);
}

// A search by letter is not held back by the limit: near the end of a full
// list the last rows lie past entry 800 and show dots.
TEST(ListSpeedSearch, PastTheLimitTheRowsBeyondEntry800AreDotted) {
  ListFixture f;
  f.AddContacts(798);
  f.SetEntry(800, "Zuber, Eve", "5559990000", 800);
  f.Keys({Key::Char('z'), kEsc});
  f.Run();
  EXPECT_EQ(f.list().rememberedOffset, 792);
  EXPECT_EQ(f.list().rememberedIndex, 800);
  EXPECT_EQ(f.Shown(14, 22, 32), "→Zuber, Eve");
  for (int row = 15; row <= 20; ++row) EXPECT_EQ(f.Shown(row, 23, 42), std::string(20, '.')) << row;
}

TEST(ListSpeedSearch, AMovementKeyAfterASearchPastTheLimitIsClamped) {
  ListFixture f;
  f.AddContacts(798);
  f.SetEntry(800, "Zuber, Eve", "5559990000", 800);
  f.Keys({Key::Char('z'), kDown, kEsc});
  f.Run();
  EXPECT_EQ(f.list().rememberedOffset, 786);
  EXPECT_EQ(f.list().rememberedIndex, 800);
  EXPECT_EQ(f.Clicks(), 1);
}

TEST(ListSpeedSearch, PositionRules) {
  KeyList keys;
  auto put = [&](int i, const char* name) { std::copy(name, name + std::string_view(name).size(), keys.EntryData(i)); };
  put(2, "Baker");
  put(3, "baxter");
  put(4, "Cole");
  struct Case {
    Key key;
    int p;
  } cases[] = {
      {Key::Char('B'), 2}, {Key::Char('C'), 4}, {Key::Char('D'), 0}, {Key::Char('A'), 2},
      {Key::Char(' '), 1}, {Key::Ext(keys::kRight), 1}, {Key::Char(0), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeedSearchPosition(keys, c.key), c.p) << int(c.key.code);
}

}  // namespace
}  // namespace vel::test
