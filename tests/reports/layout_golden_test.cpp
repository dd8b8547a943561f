// The exact bytes of every report type: the walk over the key list, the
// prepared values and the layouts, to a file channel and to a printer.
#include <gtest/gtest.h>

#include <set>

#include "reports/report_fixture.h"
#include "reports/report_layouts.h"
#include "reports/report_walk.h"

namespace vel {
namespace {

using test::ReportFixture;
using test::StandardContacts;

// One row drives one report from key list to bytes. Walk copies the row into the fixture's report
// state, PrintReport walks the keys through the layouts into a memory channel, and the tests
// compare the collected text with a golden file or with exact lines. The numbers in from, to and
// ticks are key list entries, which start at 2, not positions in the contact list.
struct GoldenCase {
  const char* golden;
  char type;
  char mode;
  bool usPhones;
  bool printer;
  int from = 0, to = 0;
  std::set<int> ticks = {};
};

std::string Walk(ReportFixture& f, const GoldenCase& c) {
  f.SetUsPhones(c.usPhones);
  f.UseMemoryChannel(c.printer);
  ReportState& rs = f.app().reports;
  rs.reportType = c.type;
  rs.rangeMode = c.mode;
  // The marks are indexed by entry number, so they need LastEntry + 1 places, and a tick beyond
  // the last entry would write outside them. Starting from zeros leaves only the row's own ticks
  // selected.
  rs.selectMarks.assign(LastEntry(f.keys()) + 1, 0);
  for (int i : c.ticks) rs.selectMarks[i] = 1;
  PrintReport(ReportsOf(f.app()), f.keys(), c.from, c.to);
  return f.output;
}

TEST(ReportGolden, EveryTypeRangeAndOutput) {
  const GoldenCase cases[] = {
      {"standard_all_us.txt", 'S', 'A', true, false},
      {"standard_all_eu.txt", 'S', 'A', false, false},
      {"standard_all_printer.txt", 'S', 'A', true, true},
      {"label1_all_us.txt", '1', 'A', true, false},
      {"label2_all_us.txt", '2', 'A', true, false},
      {"label2_all_printer.txt", '2', 'A', true, true},
      {"rolodex_all_eu.txt", 'R', 'A', false, false},
      {"rolodex_all_us.txt", 'R', 'A', true, false},
      {"postcard_all_us.txt", 'P', 'A', true, false},
      {"postcard_all_printer.txt", 'P', 'A', true, true},
      {"label2_selected.txt", '2', 'S', true, false, 0, 0, {3, 5, 6}},
      {"standard_range.txt", 'S', 'R', false, false, 4, 6},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    ReportFixture f(StandardContacts());
    test::ExpectGolden(c.golden, Walk(f, c));
  }
}

TEST(ReportGolden, SelectedWithoutTicksAndRangeOfOne) {
  ReportFixture f(StandardContacts());
  EXPECT_EQ(Walk(f, {"", 'S', 'S', true, false}), "") << "no ticks: nothing printed";
  ReportFixture g(StandardContacts());
  // A range from 4 to 4 includes both ends, so it gives one label of nine lines.
  const auto lines = test::Lines(Walk(g, {"", '1', 'R', true, false, 4, 4}));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Rev Christopher Michael Carrington-Whitfield Smythe Vandenberg") << "entry 4 only";
}

TEST(ReportGolden, NoContactPrintsNothing) {
  // Entry 2 is where a first contact would be, so the range names a place the empty list does not
  // fill.
  for (char mode : {'A', 'R'}) {
    ReportFixture f({});
    EXPECT_EQ(Walk(f, {"", 'S', mode, true, false, 2, 2}), "") << mode;
  }
}

}  // namespace
}  // namespace vel
