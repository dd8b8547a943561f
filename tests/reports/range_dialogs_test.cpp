// Report Range and Select Names: keys and presses, the range invariant at
// every pass, ticks kept while moving and cleared at every opening, and the
// key list without contacts.
#include <gtest/gtest.h>

#include <random>

#include "reports/range_dialogs.h"
#include "reports/wizard_fixture.h"
#include "support/test_keys.h"

namespace vel {
namespace {

using test::kDown;
using test::kEnter;
using test::kEsc;
using test::kTab;
using test::kUp;
using test::ReportFixture;
using test::RunsToEnd;
using test::TenContacts;

// When ended is false the dialog was still waiting for input, and result keeps its starting value
// Cancelled, so look at ended first. The zeros lie below 2, the lowest entry number, so a range
// that was never filled in shows.
struct RangeRun {
  bool ended = false;
  DialogResult result = DialogResult::Cancelled;
  int16_t from = 0, to = 0;
};

RangeRun RunRange(ReportFixture& f) {
  RangeRun r;
  r.ended = RunsToEnd([&] { r.result = RangeDialog(ReportsOf(f.app()), f.keys(), r.from, r.to); });
  return r;
}

TEST(RangeDialog, OpensOnTheWholeListAndStopsAtTheEnds) {
  struct Case { const char* what; std::vector<Key> keys; int from, to; };
  // Entries are numbered from 2, so ten contacts are 2 to 11. In "Up in To stops at From" three
  // Downs bring From to 5, Tab switches to To, and nine Ups would take it from 11 to 2 but stop at
  // 5. The letters P and H have the codes 80 and 72, the same numbers as the extended keys Down
  // and Up, and must not be taken for them.
  const Case cases[] = {
      {"opening", {}, 2, 11},
      {"Down in From stops at To", std::vector<Key>(12, kDown), 11, 11},
      {"Up in From stops at 2", {kDown, kUp, kUp, kUp}, 2, 11},
      {"Down in To stops at the last contact", {kTab, kDown, kDown}, 2, 11},
      {"Up in To stops at From", {kDown, kDown, kDown, kTab, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp}, 5, 5},
      {"Tab back to From", {kTab, kUp, kTab, kDown}, 3, 10},
      {"the letter P is not Down", {Key::Char('P'), Key::Char('H')}, 2, 11},
  };
  for (const Case& c : cases) {
    ReportFixture f(TenContacts());
    f.app().reports.rangeFrom = 7;  // reset at every opening
    for (Key k : c.keys) f.io().Type(k);
    f.io().Type(kEnter);
    const RangeRun r = RunRange(f);
    ASSERT_TRUE(r.ended) << c.what;
    EXPECT_EQ(r.result, DialogResult::Accepted);
    EXPECT_EQ(r.from, c.from) << c.what;
    EXPECT_EQ(r.to, c.to) << c.what;
  }
}

TEST(RangeDialog, InvariantHoldsAfterEveryPass) {
  // The fixed seed gives the same key script in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  const Key moves[] = {kDown, kUp, kTab, Key::Char('x')};
  for (int contacts : {0, 1, 3, 10}) {
    std::vector<test::Contact> list = TenContacts();
    list.resize(static_cast<size_t>(contacts));
    std::vector<Key> script;
    for (int i = 0; i < 40; ++i) script.push_back(moves[rng() % 4]);
    // Each prefix of the script, from no key to all 40, is played from the start in a new fixture
    // and ended with Esc. This shows the range after every single key, and it works because a
    // cancelled dialog still hands back from and to.
    for (size_t n = 0; n <= script.size(); ++n) {
      ReportFixture f(list);
      for (size_t i = 0; i < n; ++i) f.io().Type(script[i]);
      f.io().Type(kEsc);
      const RangeRun r = RunRange(f);
      ASSERT_TRUE(r.ended);
      // The last entry is contacts + 1, so 10 contacts give 11 and 3 give 4. With no contact the
      // blank entry 2 remains, and without the lower limit top would be 1 and no range could pass.
      const int top = std::max(contacts + 1, 2);
      ASSERT_TRUE(2 <= r.from && r.from <= r.to && r.to <= top)
          << contacts << " contacts after " << n << " keys: " << r.from << ".." << r.to;
      EXPECT_EQ(r.result, DialogResult::Cancelled);
    }
  }
}

TEST(RangeDialog, LayoutAndMarker) {
  ReportFixture f(TenContacts());
  // No Enter or Esc follows, so the dialog stays open and its drawing can be checked.
  f.io().Type(kTab);
  EXPECT_FALSE(RunRange(f).ended);
  EXPECT_EQ(f.sa.Text(12, 52, 54), "[■]");
  EXPECT_EQ(f.sa.Text(18, 21, 39), "<TAB>=Switch Fields");
  EXPECT_EQ(f.sa.Text(18, 52, 61), "<Enter>=Ok");
  // The row starts at column 20, which puts the name in columns 32 to 51, the down arrow at 53,
  // the up arrow at 54 and the marker at 56. The presses in the next test rely on these places.
  EXPECT_EQ(f.sa.Text(14, 20, 56), "From Name:  Name02,              ↓↑  ") << "marker moved by Tab";
  EXPECT_EQ(f.sa.Text(16, 20, 56), "  To Name:  Name11,              ↓↑ ◄");
  EXPECT_EQ(f.screen().AttrAt(14, 32), AttributeOf(15, 0));
  EXPECT_EQ(f.screen().AttrAt(14, 53), AttributeOf(14, 1));
}

TEST(RangeDialog, Presses) {
  // Each click is a row and a column. In "From arrows" two presses on the down arrow take From
  // from 2 to 4 and one on the up arrow takes it back to 3. In the case before it, one press on
  // To's up arrow moves To from 11 to 10 without a Tab first.
  struct Case { const char* what; std::vector<std::pair<int, int>> clicks; bool ends; DialogResult result; int from, to; };
  const Case cases[] = {
      {"the E of <Enter>=Ok accepts", {{18, 53}}, true, DialogResult::Accepted, 2, 11},
      {"its n accepts too", {{18, 54}}, true, DialogResult::Accepted, 2, 11},
      {"the close mark cancels", {{12, 53}}, true, DialogResult::Cancelled, 2, 11},
      {"] of the close mark does nothing", {{12, 54}}, false, DialogResult::Cancelled, 2, 11},
      {"an arrow of the other row switches and moves at once", {{16, 54}, {18, 53}}, true, DialogResult::Accepted, 2, 10},
      {"From arrows", {{14, 53}, {14, 53}, {14, 54}, {18, 53}}, true, DialogResult::Accepted, 3, 11},
  };
  for (const Case& c : cases) {
    ReportFixture f(TenContacts());
    for (auto [row, col] : c.clicks) f.io().Click(row, col);
    const RangeRun r = RunRange(f);
    ASSERT_EQ(r.ended, c.ends) << c.what;
    // A dialog that is still open has accepted no range, so there is nothing more to compare.
    if (!c.ends) continue;
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.from, c.from) << c.what;
    EXPECT_EQ(r.to, c.to) << c.what;
  }
  ReportFixture f(TenContacts());
  // A left press at this place would move From; the right button cancels wherever it is pressed on
  // the arrow.
  f.io().RightClick(14, 53);
  EXPECT_EQ(RunRange(f).result, DialogResult::Cancelled) << "the right button cancels";
}

TEST(RangeDialog, NoContactShowsBlankEntryTwice) {
  ReportFixture f({});
  f.io().Type(kDown);
  EXPECT_FALSE(RunRange(f).ended);
  EXPECT_EQ(f.sa.Text(14, 32, 51), std::string(20, ' '));
  // The first run is left open to read the screen, so accepting the blank entry needs a second
  // fixture.
  ReportFixture g({});
  g.io().Type(kEnter);
  const RangeRun r = RunRange(g);
  EXPECT_EQ(r.from, 2);
  EXPECT_EQ(r.to, 2);
}

// --- Select Names --------------------------------------------------------

std::vector<test::Contact> Named(std::initializer_list<const char*> lastNames) {
  std::vector<test::Contact> list;
  // Only the second of the twelve fields, the last name, is filled; the order must follow that of
  // Contact.
  for (const char* n : lastNames) list.push_back({"", n, "", "", "", "", "", "", "", "", "", ""});
  return list;
}

// Without the ended pointer a caller cannot tell an open dialog from a cancelled one, as both
// return Cancelled.
DialogResult RunSelect(ReportFixture& f, bool* ended = nullptr) {
  DialogResult result = DialogResult::Cancelled;
  const bool done = RunsToEnd([&] { result = SelectNamesDialog(ReportsOf(f.app()), f.keys()); });
  if (ended) *ended = done;
  return result;
}

TEST(SelectNames, LetterFindsTheFirstCapitalNameOnly) {
  // Sorted: Adams, Mason, miller, Nash (the sort folds a to z).
  ReportFixture f(Named({"Nash", "miller", "Adams", "Mason"}));
  // The typed letter is turned into a capital but the stored name is not, so m stops at Mason,
  // entry 3, and would not match miller, entry 4.
  f.io().Type("m");
  bool ended = true;
  RunSelect(f, &ended);
  EXPECT_FALSE(ended);
  EXPECT_EQ(f.sa.Text(13, 21, 57), "Name:   Mason,                    [ ]");
  ReportFixture g(Named({"Nash", "miller", "Adams"}));
  g.io().Type("m");
  RunSelect(g);
  EXPECT_EQ(g.sa.Text(13, 29, 34), "Adams,") << "a lower-case m name is not found";
}

TEST(SelectNames, TicksStayWhileMovingAndAreClearedOnReopening) {
  auto tickTwoAndComeBack = [](ReportFixture& f) {
    // Space ticks entry 2, two Downs (80) lead to entry 4, which is ticked as well, and two Ups
    // (72) return to entry 2. Entry 3 stays without a tick.
    f.io().Type(" ").Ext(80).Ext(80).Type(" ").Ext(72).Ext(72);
  };
  ReportFixture f(Named({"Adams", "Baker", "Clark"}));
  tickTwoAndComeBack(f);
  RunSelect(f);
  EXPECT_EQ(f.sa.Text(13, 29, 34), "Adams,");
  EXPECT_EQ(f.sa.Text(13, 55, 57), "[X]") << "back on the ticked entry";
  ReportFixture g(Named({"Adams", "Baker", "Clark"}));
  tickTwoAndComeBack(g);
  g.io().Ext(80);
  RunSelect(g);
  EXPECT_EQ(g.sa.Text(13, 55, 57), "[ ]") << "Baker is not ticked";
  g.io().Type(kEnter);
  ReportFixture h(Named({"Adams", "Baker", "Clark"}));
  tickTwoAndComeBack(h);
  h.io().Type(kEnter);
  ASSERT_EQ(RunSelect(h), DialogResult::Accepted);
  // The index is the entry number, so Adams and Clark are places 2 and 4, and places 0 and 1
  // belong to no contact.
  const std::vector<int16_t> expected = {0, 0, 1, 0, 1};
  EXPECT_EQ(h.app().reports.selectMarks, expected);
  // The same fixture is opened again, so the old ticks are still there until the dialog clears
  // them. Even a cancelled dialog loses them, so the marks must be used before the next opening.
  h.io().Type(kEsc);
  EXPECT_EQ(RunSelect(h), DialogResult::Cancelled);
  EXPECT_EQ(h.app().reports.selectMarks, std::vector<int16_t>(5, 0)) << "cleared at the opening";
}

TEST(SelectNames, PressesAndLetterStrip) {
  struct Case { const char* what; std::vector<std::pair<int, int>> clicks; bool ends; DialogResult result; };
  const Case cases[] = {
      {"check mark accepts", {{15, 20}}, true, DialogResult::Accepted},
      {"close mark cancels", {{11, 20}}, true, DialogResult::Cancelled},
      {"box toggles, Next moves, letter C jumps", {{13, 56}, {15, 56}, {18, 22}}, false, DialogResult::Cancelled},
  };
  for (const Case& c : cases) {
    ReportFixture f(Named({"Adams", "Baker", "Clark"}));
    for (auto [row, col] : c.clicks) f.io().Click(row, col);
    bool ended = false;
    const DialogResult r = RunSelect(f, &ended);
    ASSERT_EQ(ended, c.ends) << c.what;
    if (c.ends) {
      EXPECT_EQ(r, c.result) << c.what;
    }
  }
  ReportFixture f(Named({"Adams", "Baker", "Clark"}));
  // The table above shows only that the dialog stays open, so the same presses are made again to
  // check their effect. The strip gives each letter two columns from column 18, which puts C at
  // 22.
  f.io().Click(13, 56).Click(15, 56).Click(18, 22);
  RunSelect(f);
  EXPECT_EQ(f.sa.Text(13, 29, 34), "Clark,");
  EXPECT_EQ(f.app().reports.selectMarks[2], 1);
  EXPECT_EQ(f.sa.Text(18, 18, 21), "A B ");
  EXPECT_EQ(f.screen().AttrAt(18, 18), AttributeOf(0, 7));
  ReportFixture g(Named({"Adams"}));
  g.io().RightClick(13, 30);
  EXPECT_EQ(RunSelect(g), DialogResult::Cancelled) << "right button";
}

TEST(SelectNames, NoContactCanStillTickTheBlankLine) {
  ReportFixture f({});
  // Three spaces set, clear and set the tick again, while Down and Up have no other entry to go
  // to, so entry 2 ends ticked.
  f.io().Type(" ").Ext(80).Ext(72).Type(" ").Type(" ").Type(kEnter);
  EXPECT_EQ(RunSelect(f), DialogResult::Accepted);
  ASSERT_GE(f.app().reports.selectMarks.size(), 3u) << "covers entry 2, which the dialog shows";
  EXPECT_EQ(f.app().reports.selectMarks[2], 1);
}

TEST(SelectNames, WithoutMouseNoStrip) {
  // The second argument is the number of mouse buttons; with 0 the dialog must work by keys alone.
  ReportFixture f(Named({"Adams"}), 0);
  f.io().Type("x");
  RunSelect(f);
  EXPECT_EQ(f.sa.Text(18, 16, 20), "     ");
  EXPECT_EQ(f.sa.Text(11, 18, 32), "╒Select Names══") << "no close mark without a mouse";
}

}  // namespace
}  // namespace vel
