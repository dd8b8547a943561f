// Moving the highlight by keys: the corrections, the limit index and its
// floor, and the click at every clamp.
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace vel::test {
namespace {

// Index minus offset is the window row of the highlight, 1 to 14. The list opens at offset 1 on
// entry 2.
struct MoveCase {
  const char* name;
  int contacts;
  std::vector<Key> keys;
  int offset;  // RememberedOffset after the keys
  int index;   // the highlighted entry
  int clicks;
};

// The largest offset a movement key can reach is the limit less 15, where the limit is the number
// of contacts plus 2, but at least 22. So 30 contacts give 32 - 15 = 17, with entry 31 on the last
// row; 5 contacts give 22 - 15 = 7; 799 give 801 - 15 = 786, with entry 800 last.
TEST(ListNavigation, KeysMoveAndClampTheHighlight) {
  const std::vector<MoveCase> cases = {
      {"empty: the first PgDn goes to the last row", 0, {kPgDn}, 1, 15, 0},
      {"empty: PgDn twice clamps at offset 7", 0, {kPgDn, kPgDn}, 7, 21, 1},
      {"Up on the first row stays, with a click", 30, {kUp}, 1, 2, 1},
      {"Down moves one row", 30, {kDown, kDown}, 1, 4, 0},
      {"Down on the last row scrolls by one", 30, {kEnd, kDown}, 2, 16, 0},
      {"Home goes to the top of the window", 30, {kEnd, kDown, kHome}, 2, 3, 0},
      {"PgUp off the top row goes to the top row", 30, {kEnd, kPgUp}, 1, 2, 0},
      {"PgUp on the top row at offset 5 clamps to offset 1", 30,
       {kEnd, kDown, kDown, kDown, kDown, kHome, kPgUp}, 1, 2, 1},
      {"30 contacts: the limit 32 holds the offset at 17", 30, {kPgDn, kPgDn, kPgDn, kPgDn}, 17, 31, 2},
      {"30 contacts: Down past the last contact clicks", 30,
       {kPgDn, kPgDn, kDown, kDown, kDown, kDown}, 17, 31, 1},
      {"799 contacts: Down reaches entry 800 on the last row", 799, std::vector<Key>(800, kDown), 786, 800, 2},
      {"the floor of 22 holds a short list at offset 7", 5, {kPgDn, kPgDn, kDown}, 7, 21, 2},
  };
  for (const MoveCase& c : cases) {
    ListFixture f;
    f.AddContacts(c.contacts);
    for (Key k : c.keys) f.io().Type(k);
    f.io().Type(kEsc);
    const ListResult r = f.Run();
    EXPECT_EQ(r.action, ListAction::Leave) << c.name;
    EXPECT_EQ(f.list().rememberedOffset, c.offset) << c.name;
    EXPECT_EQ(f.list().rememberedIndex, c.index) << c.name;
    EXPECT_EQ(f.Clicks(), c.clicks) << c.name;
    EXPECT_EQ(f.ArrowRow(), c.index - c.offset) << c.name;
  }
}

// The first PgDn only reaches the last row; later ones scroll by 13. Sixty of them bring the
// offset from 1 to 781, and the next is cut from 794 to 786. That makes 62 presses, so the last
// eight of the 70 press against the clamp.
TEST(ListNavigation, PgDnThroughAFullListEndsOnEntry800) {
  ListFixture f;
  f.AddContacts(799);
  for (int i = 0; i < 70; ++i) f.io().Type(kPgDn);
  f.io().Type(kEsc);
  f.Run();
  EXPECT_EQ(f.list().rememberedOffset, 786);
  EXPECT_EQ(f.list().rememberedIndex, 800);
  // Contacts start at entry 2, so entry 800 holds contact 799.
  EXPECT_EQ(f.Shown(20, 23, 34), "Contact 0799");
}

TEST(ListNavigation, EnterOnADottedRowOnlyBeeps) {
  ListFixture f;  // a new data set
  f.Keys({kEnter, kDown, kEnter, kEsc});
  const ListResult r = f.Run();
  EXPECT_EQ(r.action, ListAction::Leave);
  EXPECT_EQ(f.Beeps(), 2);
  EXPECT_EQ(f.list().rememberedIndex, 3);
}

// A name is not enough for a selection: without a record number the row is treated like a dotted
// one and the list stays open until Esc.
TEST(ListNavigation, EnterOnAnEntryWithRecordNumberZeroBeeps) {
  ListFixture f;
  f.SetEntry(2, "Adams, John", "", 0);
  f.Keys({kEnter, kEsc});
  EXPECT_EQ(f.Run().action, ListAction::Leave);
  EXPECT_EQ(f.Beeps(), 1);
}

TEST(ListNavigation, SoundsOffSilencesClickAndBeep) {
  ListFixture f;
  // The sound switch is read through this pointer, so it must point at the fixture's own
  // configuration byte for the next line to have an effect.
  f.a.app.ui.soundSwitch = &f.a.app.config.record.bytes[cfg::kSoundsOn];
  f.SetSwitch(cfg::kSoundsOn, 'N');
  f.Keys({kUp, kEnter, kEsc});
  f.Run();
  EXPECT_TRUE(f.io().sounds.empty());
}

TEST(ListNavigation, KeysTypedDuringADrawingAreThrownAway) {
  ListFixture f;
  f.AddContacts(30);
  // The second Down arrives while the list draws after the first.
  f.io().Type(kDown).Type(kDown, 0).Type(kEsc);
  f.Run();
  // Two accepted Downs would end on entry 4. The Esc after them is still read, so just the early
  // key is lost.
  EXPECT_EQ(f.list().rememberedIndex, 3);
}

TEST(ListNavigation, WorksWithoutAMouse) {
  ListFixture f(0);
  f.AddContacts(30);
  f.Keys({kPgDn, kDown, kEsc});
  EXPECT_EQ(f.Run().action, ListAction::Leave);
  EXPECT_EQ(f.list().rememberedIndex, 16);
  EXPECT_EQ(f.io().presented.CharAt(8, 63), ' ');  // no strip
}

TEST(ListNavigation, PressesWithoutAMouseInUseAreLeftAlone) {
  ListFixture f(0);
  f.AddContacts(30);
  // The first click is on <Esc> in the key line. If the list took it, the run would end before the
  // Down and the index would stay 2.
  f.io().Click(21, 25).Click(12, 30);  // the terminal reports them; the list does not ask
  f.io().Type(kDown).Type(kEsc);
  EXPECT_EQ(f.Run().action, ListAction::Leave);
  EXPECT_EQ(f.list().rememberedIndex, 3);
}

}  // namespace
}  // namespace vel::test
