/*
 * Checks window drawing, centring, pixel-to-cell conversion, sounds and mouse presses against
 * exact values. Tests that need a program build a fresh ScriptedApp, call the toolkit through its
 * Ui, and read the outcome from the screen or the scripted backend. Queued clicks arrive while the
 * program waits for a key, so the mouse tests read keys before they count presses.
 */
#include <gtest/gtest.h>

#include "platform/core/run_time_error.h"
#include "support/scripted_app.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {
namespace {

using test::ScriptedApp;

TEST(DrawWindow, FrameInteriorAndShadow) {
  ScriptedApp a(0);
  Color(a.ui(), 4, 7);
  DrawWindow(a.ui(), 6, 21, 21, 60, "");
  const TextScreen& s = a.screen();
  EXPECT_EQ(s.CharAt(6, 21), 213);
  EXPECT_EQ(s.CharAt(6, 22), 205);
  EXPECT_EQ(s.CharAt(6, 60), 184);
  EXPECT_EQ(s.CharAt(21, 21), 212);
  EXPECT_EQ(s.CharAt(21, 60), 190);
  EXPECT_EQ(s.CharAt(10, 21), 179);
  EXPECT_EQ(s.CharAt(10, 40), ' ');
  EXPECT_EQ(s.AttrAt(10, 40), AttributeOf(4, 7));
  // shadow: right column from top + 2 to bottom + 1, bottom row from left + 2
  EXPECT_EQ(s.AttrAt(7, 61), 7) << "row top + 1 has no shadow";
  EXPECT_EQ(s.AttrAt(8, 61), 8);
  EXPECT_EQ(s.AttrAt(22, 61), 8);
  EXPECT_EQ(s.AttrAt(22, 22), 7);
  EXPECT_EQ(s.AttrAt(22, 23), 8);
  EXPECT_EQ(s.cursorRow, 21) << "cursor at the start of the row below the last text printed";
  EXPECT_EQ(s.cursorColumn, 1);
}

// The title starts at left + 6 beside a close mark and at left + 1 without one: 21 or 16 for a
// window from column 15. The mark needs both a mouse and noCloseMark unset.
TEST(DrawWindow, CloseMarkAndTitleColumns) {
  struct Case { int mouse; bool noClose; int titleColumn; bool mark; };
  for (Case c : {Case{3, false, 21, true}, Case{0, false, 16, false}, Case{3, true, 16, false}}) {
    ScriptedApp a(c.mouse);
    a.ui().noCloseMark = c.noClose;
    DrawWindow(a.ui(), 10, 15, 14, 65, " VELLAMOR !ERROR! ");
    EXPECT_EQ(a.screen().CharAt(10, 17) == 254, c.mark) << c.mouse;
    EXPECT_EQ(a.Text(10, c.titleColumn, c.titleColumn + 17), " VELLAMOR !ERROR! ");
    EXPECT_FALSE(a.ui().noCloseMark) << "NoCloseMark is one-shot";
  }
}

TEST(DrawWindow, TwoRowsHaveNoShadowAndOutsideIsError5) {
  ScriptedApp a(0);
  DrawWindow(a.ui(), 3, 10, 4, 20, "");
  // Attribute 7 is the untouched screen, so row 5 under the window must still hold it.
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(a.screen().AttrAt(5, c), 7);
  EXPECT_EQ(a.screen().AttrAt(4, 21), 7);
  try {
    DrawWindow(a.ui(), 20, 10, 26, 20, "");
    // Reached just when DrawWindow accepts bottom row 26, one past the screen.
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 5);
  }
}

TEST(Toolkit, CentreColumnAndCells) {
  // The results fit 41 less half the length, rounded down: 10 and 11 characters both give 36.
  EXPECT_EQ(CentreColumn("0123456789"), 36);
  EXPECT_EQ(CentreColumn("01234567890"), 36);
  EXPECT_EQ(CentreColumn(""), 41);
  EXPECT_EQ(CellOfPixel(0), 1);
  EXPECT_EQ(CellOfPixel(632), 80);
  EXPECT_EQ(CellOfPixel(192), 25);
  // 4 / 8 is 0.5, which rounds to 0 and gives cell 1; 12 / 8 is 1.5, which rounds to 2 and gives
  // cell 3.
  EXPECT_EQ(CellOfPixel(4), 1) << "half goes to the even number";
  EXPECT_EQ(CellOfPixel(12), 3);
}

TEST(Sounds, GatedBySwitch) {
  ScriptedApp a;
  PlayChime(a.ui());
  EXPECT_EQ(a.io.sounds.size(), 3u);
  char off = 'N';
  a.ui().soundSwitch = &off;
  PlayAlarm(a.ui());
  PlayBeep(a.ui());
  EXPECT_EQ(a.io.sounds.size(), 3u);
  // A small n does not silence anything; the sweep adds (2950 - 100) / 150 + 1 = 20 sounds.
  char lower = 'n';
  a.ui().soundSwitch = &lower;
  PlayRisingSweep(a.ui());
  EXPECT_EQ(a.io.sounds.size(), 3u + 20u) << "100 to 2950 in steps of 150";
}

TEST(Mouse, SecondQueryMakesDoubleClick) {
  ScriptedApp a;
  a.io.Click(5, 5).Press(MouseButton::Left, 5, 6, 100);
  // nothing typed yet: the first poll finds nothing and returns at once
  EXPECT_EQ(MouseLeftPresses(a.ui()).count, 0);
  a.io.Present();
  Key k = ReadKey(a.ui());  // the idle wait delivers the first press
  EXPECT_TRUE(k.IsNone());
  PressInfo p = MouseLeftPresses(a.ui());
  EXPECT_EQ(p.count, 2);
  // The position reported is that of the later press.
  EXPECT_EQ(p.column, 6);
}

TEST(Mouse, PressOutsideRangeIsDropped) {
  ScriptedApp a;
  // The larger bound comes first here, and column 30 must still count as inside.
  MouseColumnRange(a.ui(), 60, 21);
  MouseRowRange(a.ui(), 7, 21);
  a.io.Click(22, 30).Click(10, 30);
  ReadKey(a.ui());
  ReadKey(a.ui());
  ReadKey(a.ui());
  PressInfo p = MouseLeftPressesNow(a.ui());
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.row, 10);
}

}  // namespace
}  // namespace vel
