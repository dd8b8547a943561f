/*
 * Runs ConfirmDelete against a scripted Io and checks the answer, the files, the window and the
 * sounds. Each test builds a DeletionFixture, which records the files and the screen; the test
 * then queues keys or clicks, makes the call and compares with those copies. Input has to be
 * queued before the call, which takes its answer from the script. ScriptDone afterwards shows that
 * nothing was left over, so no earlier key or click had answered.
 */
#include "browse/confirm_delete.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "browse/list_screen.h"
#include "browse/name_details_fixture.h"
#include "support/test_keys.h"
#include "ui/screen_toolkit.h"

namespace vel {
namespace {

using test::DataSetFixture;

using test::kEnter;
using test::kEsc;

// Adams, Miller and Nolan in entries 2 to 4 (records 2 to 4); the tests
// delete Miller, entry 3.
struct DeletionFixture : DataSetFixture {
  std::string keyFileBefore, dataFileBefore;
  TextScreen screenBefore;

  explicit DeletionFixture(int mouseButtons = 3) : DataSetFixture(mouseButtons) {
    AddContact("Ann", "Adams", "2175550101");
    AddContact("Max", "Miller", "2175550102");
    AddContact("Nia", "Nolan", "2175550103");
    keyFileBefore = KeyFile();
    dataFileBefore = DataFile();
    // something under the window, to see it put back
    for (int c = 1; c <= 80; ++c) a.screen().Put(13, c, 'a' + c % 26, 0x1E);
    screenBefore = a.screen();
  }

  // Holds just for deleting entry 3: Nolan moves up from entry 4, entry 4 becomes free, and record
  // 3 is blank up to kReservedOffset.
  void ExpectDeleted() {
    EXPECT_EQ(NamePart(3).substr(0, 10), "Nolan, Nia");
    EXPECT_TRUE(EntryIsFree(keys(), 4));
    EXPECT_EQ(RecordOnDisk(3).substr(0, kReservedOffset), std::string(kReservedOffset, ' '));
    EXPECT_NE(KeyFile(), keyFileBefore);
  }
  // Both files are compared whole, so any changed byte fails the test, even with Miller's name
  // still in place.
  void ExpectKept() {
    EXPECT_EQ(KeyFile(), keyFileBefore);
    EXPECT_EQ(DataFile(), dataFileBefore);
    EXPECT_EQ(NamePart(3).substr(0, 11), "Miller, Max");
  }
  void ExpectScreenPutBack() {
    EXPECT_EQ(a.screen().bytes, screenBefore.bytes) << a.screen().Dump();
  }
};

TEST(ConfirmDelete, AnswersByKey) {
  // Ext('Y') carries the number of the letter Y as an extended code and must not pass for the
  // typed letter.
  const Key extendedY = Key::Ext('Y'), f10 = Key::Ext(keys::kF10);
  struct Case {
    const char* what;
    int mouse;
    std::vector<Key> keys;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {"lower-case y deletes", 3, {Key::Char('y')}, true},
      {"Y deletes", 3, {Key::Char('Y')}, true},
      {"n keeps", 3, {Key::Char('n')}, false},
      {"N keeps", 3, {Key::Char('N')}, false},
      {"Esc keeps", 3, {kEsc}, false},
      {"Enter, blank, letters and extended keys do not answer", 3,
       {kEnter, Key::Char(' '), Key::Char('x'), Key::Char('q'), extendedY, f10, Key::Char('y')}, true},
      {"nor do they answer yes", 3, {kEnter, Key::Char(' '), extendedY, Key::Char('n')}, false},
      {"without a mouse", 0, {Key::Char('y')}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeletionFixture f(c.mouse);
    for (Key k : c.keys) f.io().Type(k);
    ConfirmDelete(BrowseOf(f.app()), 3);
    EXPECT_TRUE(f.io().ScriptDone());
    // The live screen is already put back here, so this text can come only from what was presented
    // during the call.
    EXPECT_EQ(f.Shown(13, 18, 30), "OK TO DELETE?") << "the question was shown";
    c.deleted ? f.ExpectDeleted() : f.ExpectKept();
    f.ExpectScreenPutBack();
  }
}

TEST(ConfirmDelete, AnswersByMouse) {
  using Cell = std::pair<int, int>;
  // Brackets, the double line, the close mark and the name: none answers.
  const std::vector<Cell> ignored = {{15, 55}, {15, 57}, {15, 58}, {15, 59}, {15, 60}, {15, 62},
                                     {11, 18}, {13, 40}, {21, 37}};
  struct Case {
    const char* what;
    std::vector<Cell> clicks;
    Key thenKey;
    bool deleted;
  };
  // Both lists try the same nine cells first; one then ends with a click on Y, the other with the
  // key n, so a cell that answered either way would fail a case.
  std::vector<Cell> ignoredThenYes = ignored, ignoredThenNo = ignored;
  ignoredThenYes.push_back({15, 56});
  const std::vector<Case> cases = {
      {"a click on Y deletes", {{15, 56}}, {}, true},
      {"a click on N keeps", {{15, 61}}, {}, false},
      {"other clicks do not answer no", ignoredThenYes, {}, true},
      {"nor yes", ignoredThenNo, Key::Char('n'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeletionFixture f;
    for (auto [row, column] : c.clicks) f.io().Click(row, column);
    if (!c.thenKey.IsNone()) f.io().Type(c.thenKey);
    ConfirmDelete(BrowseOf(f.app()), 3);
    EXPECT_TRUE(f.io().ScriptDone());
    c.deleted ? f.ExpectDeleted() : f.ExpectKept();
    f.ExpectScreenPutBack();
  }
}

TEST(ConfirmDelete, PressMadeBeforeTheWindowNeverAnswers) {
  DeletionFixture f;
  // A press on the cell where Y will stand, waiting when the window opens.
  f.io().Click(15, 56);
  f.io().WaitForKey(50);
  // If the early press counted, Miller would be deleted and this n would stay unread, failing both
  // checks.
  f.io().Type(Key::Char('n'));
  ConfirmDelete(BrowseOf(f.app()), 3);
  EXPECT_TRUE(f.io().ScriptDone());
  f.ExpectKept();
}

TEST(ConfirmDelete, TheClickOnDelInTheListDoesNotAnswer) {
  for (bool thenYes : {false, true}) {
    SCOPED_TRACE(thenYes ? "then y" : "then n");
    DeletionFixture f;
    f.io().Ext(keys::kDown).Click(21, 37);  // Miller's row, then "Del" of the list's key line
    const ListResult r = ListScreen(BrowseOf(f.app()));
    ASSERT_EQ(r.action, ListAction::Delete);
    ASSERT_EQ(r.index, 3);
    // Typed only after the list has returned, so the list cannot take the answer for a speed
    // search.
    f.io().Type(Key::Char(thenYes ? 'y' : 'n'));
    ConfirmDelete(BrowseOf(f.app()), r.index);
    EXPECT_TRUE(f.io().ScriptDone());
    EXPECT_EQ(f.Bells(), 1) << "the question was asked";
    thenYes ? f.ExpectDeleted() : f.ExpectKept();
  }
}

TEST(ConfirmDelete, WindowLooksAndAlarm) {
  struct Case {
    const char* what;
    bool forceMono;
    int back, frame, question, name;
  };
  // Name colour 31 is 15 plus 16 for blinking, which on background 7 makes the attribute 0xFF; in
  // colour, 11 on 1 makes 0x1B.
  for (const Case& c : {Case{"colour", false, 1, 15, 14, 11}, Case{"black and white", true, 7, 0, 0, 31}}) {
    SCOPED_TRACE(c.what);
    DeletionFixture f;
    f.AddContact("Zed", "Abcdefghijklmnopqrst");  // a name part of exactly 20 characters, entry 2
    f.app().ui.forceMono = c.forceMono;
    const Scheme before = f.app().ui.scheme;
    f.io().Type(Key::Char('n'));
    ConfirmDelete(BrowseOf(f.app()), 2);
    EXPECT_EQ(f.Shown(11, 16, 41), "╒[■]══ [Confirm Deletion] ");
    EXPECT_EQ(f.Shown(15, 55, 62), "<Y>══<N>");
    // The question takes columns 18 to 30, three blanks follow, and the name takes 34 to 53.
    EXPECT_EQ(f.Shown(13, 17, 55), " OK TO DELETE?   Abcdefghijklmnopqrst  ") << "the name ends in column 53";
    EXPECT_EQ(f.ShownAttr(11, 16), AttributeOf(c.frame, c.back));
    EXPECT_EQ(f.ShownAttr(11, 25), AttributeOf(c.frame, c.back)) << "title";
    EXPECT_EQ(f.ShownAttr(15, 56), AttributeOf(c.frame, c.back));
    EXPECT_EQ(f.ShownAttr(13, 18), AttributeOf(c.question, c.back));
    EXPECT_EQ(f.ShownAttr(13, 34), AttributeOf(c.name, c.back));
    EXPECT_EQ(f.ShownAttr(13, 53), AttributeOf(c.name, c.back));
    EXPECT_EQ(f.ShownAttr(12, 40), AttributeOf(c.frame, c.back)) << "interior";
    const Scheme after = f.app().ui.scheme;
    EXPECT_TRUE(before.back == after.back && before.text == after.text && before.frame == after.frame &&
                before.accent == after.accent && before.hot == after.hot && before.input == after.input)
        << "the shared scheme is left alone";
    EXPECT_EQ(f.Bells(), 1) << "the alarm";
    // PlayAlarm's sweeps have 20, 12, 20 and 20 tones, 72 in all.
    EXPECT_GT(f.io().TonesOnly().size(), 50u) << "four sweeps";
  }
}

TEST(ConfirmDelete, SoundsOffStillAsks) {
  DeletionFixture f;
  // With 'N' PlayAlarm returns before its sweeps and its bell, so not even the bell is recorded.
  f.SetSwitch(cfg::kSoundsOn, 'N');
  f.io().Type(Key::Char('y'));
  ConfirmDelete(BrowseOf(f.app()), 3);
  EXPECT_TRUE(f.io().sounds.empty());
  EXPECT_EQ(f.Shown(13, 18, 30), "OK TO DELETE?");
  f.ExpectDeleted();
}

TEST(ConfirmDelete, ConfirmationsOffDeletesAtOnce) {
  DeletionFixture f;
  f.SetSwitch(cfg::kConfirmDeletions, 'N');
  // Taken after the fixture is set up, so the comparison below counts only what the call
  // presented.
  const int presented = f.io().presentCount;
  ConfirmDelete(BrowseOf(f.app()), 3);  // an empty script: any wait for an answer would fail
  f.ExpectDeleted();
  EXPECT_TRUE(f.io().sounds.empty());
  EXPECT_EQ(f.io().presentCount, presented) << "no window was shown";
  f.ExpectScreenPutBack();
}

TEST(ConfirmDelete, DottedRowAsksNothingAndWritesNothing) {
  // The fixture fills entries 2 to 4: 5 is the first free one and 800 the last, while 1, 0, 801
  // and -3 lie outside the range of contacts.
  for (int index : {5, 800, 1, 0, 801, -3}) {
    SCOPED_TRACE(index);
    DeletionFixture f;
    const KeyList before = f.keys();
    ConfirmDelete(BrowseOf(f.app()), index);  // an empty script: asking would fail
    f.ExpectKept();
    // The list in memory is compared too, as a change there need not show in the file.
    EXPECT_EQ(f.keys().block, before.block);
    EXPECT_TRUE(f.io().sounds.empty());
    f.ExpectScreenPutBack();
  }
}

}  // namespace
}  // namespace vel
