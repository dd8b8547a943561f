// What the list returns: the action and, apart from it, the entry index; by
// key and by the mouse.
#include <gtest/gtest.h>

#include <functional>

#include "list_fixture.h"

namespace vel::test {
namespace {

// One scripted call of the list: script queues the input, and the other fields are what must come
// back. The index is 0 for the actions that concern no entry.
struct ActionCase {
  const char* name;
  std::function<void(ScriptedIo&)> script;
  ListAction action;
  int index;       // carried with the action
  int remembered;  // RememberedIndex afterwards
};

// Contacts start at entry 2, which stands in screen row 7, so row 12 is entry 7. Two PgDn reach
// entry 28 and Up goes back to 27, the 26th contact.
TEST(ListActions, KeysAndPressesEndTheCall) {
  const std::vector<ActionCase> cases = {
      {"Esc", [](ScriptedIo& io) { io.Type(kEsc); }, ListAction::Leave, 0, 2},
      {"Ins", [](ScriptedIo& io) { io.Type(kIns); }, ListAction::Insert, 0, 2},
      {"F10", [](ScriptedIo& io) { io.Type(kDown); io.Type(kF10); }, ListAction::Menu, 0, 3},
      {"Enter on a contact", [](ScriptedIo& io) { io.Type(kDown); io.Type(kEnter); }, ListAction::Select, 3, 3},
      {"Del on the 26th contact", [](ScriptedIo& io) { io.Type(kPgDn).Type(kPgDn).Type(kUp).Type(kDel); },
       ListAction::Delete, 27, 27},
      {"a click on Esc", [](ScriptedIo& io) { io.Click(21, 25); }, ListAction::Leave, 0, 2},
      {"a click on Ins", [](ScriptedIo& io) { io.Click(21, 30); }, ListAction::Insert, 0, 2},
      {"a click on Del", [](ScriptedIo& io) { io.Click(21, 38); }, ListAction::Delete, 2, 2},
      {"a click on F10=Menu", [](ScriptedIo& io) { io.Click(21, 55); }, ListAction::Menu, 0, 2},
      {"a right click", [](ScriptedIo& io) { io.RightClick(12, 30); }, ListAction::Leave, 0, 2},
      {"a double click on a row", [](ScriptedIo& io) { io.DoubleClick(12, 30); }, ListAction::Select, 7, 7},
      {"a single click only moves", [](ScriptedIo& io) { io.Click(12, 30); io.Type(kEsc); }, ListAction::Leave, 0, 7},
  };
  for (const ActionCase& c : cases) {
    ListFixture f;
    f.AddContacts(28);  // entries 2 to 29
    // Queued before Run, which returns only at an action that ends the call; a case that just
    // moves the highlight therefore adds an Esc.
    c.script(f.io());
    const ListResult r = f.Run();
    EXPECT_EQ(r.action, c.action) << c.name;
    EXPECT_EQ(r.index, c.index) << c.name;
    EXPECT_EQ(f.list().rememberedIndex, c.remembered) << c.name;
  }
}

// Five contacts fill entries 2 to 6, and End or screen row 20 lands on window row 14, the free
// entry 15. Del still returns that index, so it is ConfirmDelete that has to turn it down.
TEST(ListActions, DottedRowsOfAShortList) {
  const std::vector<ActionCase> cases = {
      {"Del on a dotted row carries its index", [](ScriptedIo& io) { io.Type(kEnd).Type(kDel); },
       ListAction::Delete, 15, 15},
      {"a double click on a dotted row only beeps", [](ScriptedIo& io) { io.DoubleClick(20, 30); io.Type(kEsc); },
       ListAction::Leave, 0, 15},
  };
  for (const ActionCase& c : cases) {
    ListFixture f;
    f.AddContacts(5);
    c.script(f.io());
    const ListResult r = f.Run();
    EXPECT_EQ(r.action, c.action) << c.name;
    EXPECT_EQ(r.index, c.index) << c.name;
    EXPECT_EQ(f.list().rememberedIndex, c.remembered) << c.name;
  }
}

TEST(ListActions, TheScreenIsPutBackOnReturn) {
  ListFixture f;
  f.AddContacts(5);
  f.a.screen().Put(10, 23, 'x', 0x1E);
  const TextScreen before = f.a.screen();
  f.Keys({kDown, kEsc});
  f.Run();
  EXPECT_TRUE(f.a.screen().bytes == before.bytes);
  EXPECT_EQ(f.io().presented.CharAt(10, 23), 'C');  // the list stood over it
}

// The window shows entries 2 to 15, so the offset stays 1: row 19 moves down one, row 20 jumps to
// the last visible entry, and rows 8 and 7 cannot go above entry 2.
TEST(ListActions, ScrollArrowsActAsTheirKeys) {
  struct Case {
    int row;
    int index;
    int offset;
  } cases[] = {{19, 3, 1}, {20, 15, 1}, {8, 2, 1}, {7, 2, 1}};
  for (const Case& c : cases) {
    ListFixture f;
    f.AddContacts(30);
    f.io().Click(c.row, 60);
    f.io().Type(kEsc);
    f.Run();
    EXPECT_EQ(f.list().rememberedIndex, c.index) << c.row;
    EXPECT_EQ(f.list().rememberedOffset, c.offset) << c.row;
  }
}

TEST(ListActions, AStripLetterSearchesLikeTypingIt) {
  ListFixture f;
  f.AddNames({"Adams", "Miller", "Nolan"});
  f.io().Click(14, 63);  // the row "MN", the M
  f.io().Type(kEsc);
  f.Run();
  EXPECT_EQ(f.list().rememberedIndex, 3);
}

TEST(ListActions, PressesOutsideTheWindowRangeAreDropped) {
  // Without the strip the pointer is held to columns 21 to 60.
  ListFixture f;
  // The click is the one from the strip test above; were it still taken for the letter M, the
  // highlight would move to entry 3.
  f.SetSwitch(cfg::kShowSpeedIndex, 'N');
  f.AddNames({"Adams", "Miller", "Nolan"});
  f.io().Click(14, 63);
  f.io().Type(kEsc);
  f.Run();
  EXPECT_EQ(f.list().rememberedIndex, 2);
}

// Past the limit, after a search by letter, rows may show entries 801 and
// up: a press there is ignored, so no action ever carries such an index.
TEST(ListActions, APressOnARowPastEntry800IsIgnored) {
  for (bool twice : {false, true}) {
    ListFixture f;
    // These fill entries 2 to 799, so Zuber goes into the last one, 800.
    f.AddContacts(798);
    f.SetEntry(800, "Zuber, Eve", "5559990000", 800);
    f.io().Type(Key::Char('z'));
    if (twice)
      f.io().DoubleClick(17, 30);  // window row 11: entry 803
    else
      f.io().Click(17, 30);
    f.io().Type(kDel);
    const ListResult r = f.Run();
    // A press that moved the highlight would make Del carry 803, and a double press that chose the
    // row would return Select.
    EXPECT_EQ(r.action, ListAction::Delete) << twice;
    EXPECT_EQ(r.index, 800) << twice;
  }
}

TEST(ListActions, APressPendingAtEntryIsThrownAway) {
  ListFixture f;
  f.AddContacts(10);
  // This cell is the Esc of the key line. Both ways end in Leave, so the index tells them apart: 2
  // if the press counted, 3 if Down was read first.
  f.io().Press(MouseButton::Left, 21, 25, 0);  // before the list is drawn
  f.io().Type(kDown).Type(kEsc);
  EXPECT_EQ(f.Run().action, ListAction::Leave);
  EXPECT_EQ(f.list().rememberedIndex, 3);
}

}  // namespace
}  // namespace vel::test
