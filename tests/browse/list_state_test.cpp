// Between calls: the list reopens on the same entry index at the same scroll
// offset, and starts at the top when another data file is shown.
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace vel::test {
namespace {

TEST(ListState, ReentryShowsTheSameIndexAtTheSameOffset) {
  struct Case {
    std::vector<Key> keys;
    int index;
    int offset;  // after re-entry
  } cases[] = {
      {{kDown, kDown, kDown}, 5, 1},        // below 10: from the top of the list
      {{kPgDn, kPgDn, kUp, kUp}, 26, 14},   // 10 or more: the offset kept
      {{kEnd, kDown, kDown, kHome}, 4, 1},  // offset 3 left, index 4: back on top
  };
  for (const Case& c : cases) {
    ListFixture f;
    f.AddContacts(60);
    for (Key k : c.keys) f.io().Type(k);
    f.io().Type(kIns);
    EXPECT_EQ(f.Run().action, ListAction::Insert);
    f.io().Type(kEsc);
    f.Run();
    EXPECT_EQ(f.list().rememberedOffset, c.offset) << c.index;
    EXPECT_EQ(f.list().rememberedIndex, c.index) << c.index;
    EXPECT_EQ(f.ArrowRow(), c.index - c.offset) << c.index;
  }
}

TEST(ListState, TheIndexStaysWhenTheContactsMoveUnderIt) {
  ListFixture f;
  f.AddContacts(40);
  f.Keys({kPgDn, kPgDn, kDel});
  EXPECT_EQ(f.Run().index, 28);
  f.SetEntry(28, "Contact 9999", "", 99);  // another contact now stands there
  f.Keys({kEnter});
  const ListResult r = f.Run();
  EXPECT_EQ(r.action, ListAction::Select);
  EXPECT_EQ(r.index, 28);
}

TEST(ListState, AnotherDataFileStartsAtTheTop) {
  ListFixture f;
  f.AddContacts(60);
  f.Keys({kPgDn, kPgDn, kEsc});
  f.Run();
  ASSERT_EQ(f.list().rememberedIndex, 28);
  f.a.app.data.dataFileName = "/data/VELLAMOR.001";
  f.Keys({kEsc});
  f.Run();
  EXPECT_EQ(f.list().rememberedIndex, 2);
  EXPECT_EQ(f.list().rememberedOffset, 1);
  EXPECT_EQ(f.list().listFileName, "/data/VELLAMOR.001");
}

TEST(ListState, RememberedValuesThatDoNotFitTheWindowArePlacedAfresh) {
  struct Case {
    int index, offset;
    int shownIndex;
  } cases[] = {{40, 0, 40}, {40, 100, 40}, {900, 5, 2}, {30, 5, 30}};
  for (const Case& c : cases) {
    ListFixture f;
    f.AddContacts(60);
    f.list().listFileName = f.a.app.data.dataFileName;
    f.list().rememberedIndex = static_cast<int16_t>(c.index);
    f.list().rememberedOffset = static_cast<int16_t>(c.offset);
    f.Keys({kEsc});
    f.Run();
    EXPECT_EQ(f.list().rememberedIndex, c.shownIndex) << c.index << "/" << c.offset;
    EXPECT_GE(f.ArrowRow(), 1);
  }
}

}  // namespace
}  // namespace vel::test
