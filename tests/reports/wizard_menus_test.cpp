// The wizard's flow and its two letter menus: keys, the close mark and the
// right button as "E", the check mark line, and going back and forth.
#include <gtest/gtest.h>

#include "reports/report_menus.h"
#include "reports/wizard_fixture.h"
#include "support/test_keys.h"
#include "ui/screen_toolkit.h"

namespace vel {
namespace {

using test::kEnter;
using test::kEsc;
using test::ReportFixture;
using test::RunsToEnd;
using test::RunWizard;

// With one key in the script the wizard stops in the range menu, while the report type menu stays
// visible below it. Text takes a row, then the first and last column, counted from 1: columns 35
// to 53 are the 19 cells of the title.
TEST(ReportTypeMenu, WindowItemsAndCheckMark) {
  ReportFixture f(test::StandardContacts());
  f.io().Type("s");
  EXPECT_FALSE(RunWizard(f)) << "waits in the range menu";
  EXPECT_EQ(f.sa.Text(11, 35, 53), "╒[■]══ Report Type ");
  EXPECT_EQ(f.sa.Text(15, 37, 57), "1-Up Lables   (#4013)");
  EXPECT_EQ(f.screen().AttrAt(15, 37), AttributeOf(12, 1)) << "hot letter";
  EXPECT_EQ(f.screen().AttrAt(15, 38), AttributeOf(14, 1));
  // A chosen item moves two columns right to make room for its mark: unmarked it starts in column
  // 37, marked it has √ there and its 22 characters in columns 39 to 60.
  EXPECT_EQ(f.sa.Text(13, 37, 60), "√ Standard Report (8x10)") << "lower-case s chose S";
  EXPECT_EQ(f.screen().AttrAt(13, 37), AttributeOf(14, 1));
  EXPECT_EQ(f.screen().AttrAt(13, 60), AttributeOf(12, 1)) << "the chosen text in the highlight colour";
  EXPECT_EQ(f.app().reports.reportType, 'S');
  EXPECT_EQ(f.sa.Text(18, 51, 53), "All") << "the range menu over it";
}

TEST(ReportTypeMenu, EveryKeyAndPressThatEndsTheWizard) {
  struct Case { const char* what; int kind; };
  for (Case c : {Case{"e", 0}, Case{"Esc", 1}, Case{"close mark", 2}, Case{"right button", 3}}) {
    ReportFixture f({});
    if (c.kind == 0) f.io().Type("e");
    if (c.kind == 1) f.io().Type(kEsc);
    // The top border in row 11 starts in column 35 with ╒[■], which puts the close mark in column
    // 37.
    if (c.kind == 2) f.io().Click(11, 37);
    // This cell belongs to the label item, yet the right button counts as "E" and does not choose
    // that item.
    if (c.kind == 3) f.io().RightClick(15, 37);
    EXPECT_TRUE(RunWizard(f)) << c.what;
  }
}

TEST(ReportTypeMenu, OtherKeysAndBlankCellsAreDropped) {
  ReportFixture f({});
  // Row 14 is the gap between the items in rows 13 and 15. Only the final "2" is a choice, so the
  // script runs out one menu later.
  f.io().Type("x").Ext(80).Click(14, 37).Type("9").Type("2");
  EXPECT_FALSE(RunWizard(f));
  EXPECT_EQ(f.app().reports.reportType, '2');
  EXPECT_TRUE(f.io().sounds.empty()) << "dropped without a sound";
}

TEST(RangeMenu, CapitalLettersOnlyAndEGoesBack) {
  ReportFixture f(test::StandardContacts());
  // a, s, r and e do nothing in the range menu; E goes back to the report
  // type menu, drawn anew, where "1" is chosen.
  f.io().Type("R").Type("asre").Type("E").Type("1");
  EXPECT_FALSE(RunWizard(f));
  EXPECT_EQ(f.app().reports.reportType, '1');
  EXPECT_EQ(f.sa.Text(13, 37, 40), "Stan") << "the report type menu drawn anew";
  EXPECT_EQ(f.sa.Text(15, 37, 39), "√ 1");
  EXPECT_EQ(f.sa.Text(16, 49, 63), "╒[■]══Range═══╕") << "range menu again";
}

TEST(RangeMenu, CloseMarkAndRightButtonGoBack) {
  for (bool right : {false, true}) {
    ReportFixture f({});
    f.io().Type("P");
    if (right) f.io().RightClick(18, 51);
    else f.io().Click(16, 51);
    // This one Esc is meant for the report type menu. Had the press before it been dropped, the
    // Esc would reach the range menu instead and RunWizard would return false.
    f.io().Type(kEsc);
    EXPECT_TRUE(RunWizard(f)) << "back to the report type menu, whose Esc ends the wizard";
  }
}

TEST(Wizard, BackFromOutputSelectionKeepsTheReportType) {
  ReportFixture f(test::StandardContacts());
  f.io().Type("2").Type("A");
  EXPECT_FALSE(RunWizard(f));
  EXPECT_EQ(f.sa.Text(12, 29, 50), "1] LPT1 (Main Printer)");
  EXPECT_EQ(f.sa.Text(10, 28, 50), "[■]══ Output Selection ");
  // The second run adds one Esc to the same keys and must stop one window earlier, in the range
  // menu.
  ReportFixture g(test::StandardContacts());
  g.io().Type("2").Type("A").Type(kEsc);
  EXPECT_FALSE(RunWizard(g));
  EXPECT_EQ(g.sa.Text(17, 37, 39), "√ 2") << "the range menu over the checked report type";
  EXPECT_EQ(g.sa.Text(20, 51, 58), "Selected");
  EXPECT_EQ(g.app().reports.reportType, '2');
}

TEST(Wizard, StandardReportToAFile) {
  ReportFixture f(test::StandardContacts());
  f.io().Type("S").Type("A").Type("3").Type("report").Type(kEnter);
  ASSERT_TRUE(RunWizard(f));
  const std::string bytes = test::ReadBytes(f.dir / "report.TXT");
  const std::string golden = test::ReadBytes(std::string(VEL_SOURCE_DIR) + "/tests/reports/golden/standard_all_us.txt");
  EXPECT_EQ(bytes, "\r\n" + golden) << "the probe line, then the report";
  EXPECT_EQ(f.app().reports.channel.name, f.dir / "report.TXT") << "the channel stays open";
}

TEST(Wizard, EveryWindowPutsBackWhatItCovered) {
  ReportFixture f(test::StandardContacts());
  const TextScreen before = f.screen();
  // S picks the type; R and S each open a window from the range menu that Esc closes; A opens the
  // output selection and 3 its file name window, which two Escs leave; the first E leaves the
  // range menu, the second the wizard.
  f.io().Type("S").Type("R").Type(kEsc).Type("S").Type(kEsc).Type("A").Type("3").Type(kEsc)
      .Type(kEsc).Type("E").Type("E");
  ASSERT_TRUE(RunWizard(f));
  // The report type menu stays (the caller restores the whole screen); every
  // inner window is gone.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      if (row < 11 || col < 35 || row > 24 || col > 62) {
        // ASSERT stops at the first differing cell, so a window left behind does not report each
        // of its cells.
        ASSERT_EQ(f.screen().CharAt(row, col), before.CharAt(row, col)) << row << "," << col;
      }
}

}  // namespace
}  // namespace vel
