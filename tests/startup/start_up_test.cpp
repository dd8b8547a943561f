/*
 * Runs the program's start-up on a scripted display and checks what it leaves behind: the start
 * state, the title box, the mouse and adapter settings, the usage list and the ways a start can
 * fail. A test sets up a StartFixture, types the keys the run will need, calls Run with a command
 * tail and then reads the app's state and the display's records. The keys have to be typed before
 * Run, as it returns only when the program has ended. A plain run takes two keys, one for the
 * title box and Esc for the list.
 */
#include "startup/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "startup/usage_screen.h"
#include "startup_fixture.h"
#include "support/scripted_app.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {
namespace {

using test::StartFixture;
using test::StartIo;

// Plays the sweep on an app of its own, so its record holds nothing else. Comparing with this
// keeps the usage test free of a list of notes that would have to follow changes to the sweep.
std::vector<SoundEvent> SweepAlone() {
  test::ScriptedApp a;
  PlayRisingSweep(a.ui());
  return a.io.sounds;
}

// Splits at line feeds. A closing line feed adds no empty line, while an empty line in the middle
// is kept: "a\n\nb\n" gives "a", "" and "b". Without a last line feed the length passed to substr
// is far too large, and substr cuts it to the rest of the text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    const size_t nl = text.find('\n', at);
    out.push_back(text.substr(at, nl - at));
    at = nl == std::string::npos ? text.size() : nl + 1;
  }
  return out;
}

TEST(UsageScreen, ListsTheOptionsOnTheUsersScreenThenSweeps) {
  // The list appears for "/?" alone, for "/?" among other options, and for a file number that is
  // not a number.
  for (const char* tail : {"/?", " /mono /? /notsr", "/FILEID=abc"}) {
    StartFixture f;
    EXPECT_EQ(f.Run(tail), 0) << tail;
    ASSERT_EQ(f.io.normalOutput.size(), 1u) << tail;
    // from column 1 of the cursor's row, not after what the shell left there
    ASSERT_EQ(f.io.normalOutput[0].substr(0, 1), "\r") << tail;
    const std::string text = f.io.normalOutput[0].substr(1);
    EXPECT_EQ(text, UsageText(f.app.start));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0].substr(0, 16), "Vellamor v:5.0a ");
    EXPECT_EQ(lines[1], std::string(39, char(205)));
    EXPECT_EQ(lines[2], "/Mono        Force B&W display on color monitors");
    EXPECT_EQ(lines[3], "/NoTSR       Run in real mode, NOT memory resident {TSR}");
    EXPECT_EQ(lines[4], "/NoMouse     Do not use the mouse features");
    EXPECT_EQ(lines[5], "/FileID=###  Use data file Number: ### (1-999)");
    EXPECT_EQ(lines[6], "/?           Display this list");
    EXPECT_EQ(text.back(), '\n');
    // A character is one byte here, so the size is the width in columns and the limit keeps a line
    // within an 80-column row.
    for (const std::string& l : lines) EXPECT_LE(l.size(), 80u) << l;
    // the text first, then the sweep; the display is never taken
    EXPECT_EQ(f.io.soundsAtWrite, std::vector<size_t>{0}) << tail;
    EXPECT_EQ(f.io.sounds, SweepAlone()) << tail;
    EXPECT_FALSE(f.io.presentedAny) << tail;
    EXPECT_EQ(f.io.resets, 0) << tail;
  }
}

// The data home is chosen but not made: "/?" (and --help, which is "/?")
// leaves no directory and no file behind.
TEST(UsageScreen, LeavesNoDirectoryAndNoFileBehind) {
  StartFixture f;
  // The fixture's VELLAMOR_HOME would win over HOME, so it has to go before the default path below
  // the home can be chosen.
  f.env.variables.erase("VELLAMOR_HOME");
  f.env.variables["HOME"] = f.home.path + "user";
  EXPECT_EQ(f.Run("/?"), 0);
  EXPECT_EQ(f.app.start.programDir, f.home.path + "user/.local/share/vellamor/");
  EXPECT_TRUE(std::filesystem::is_empty(f.home.path)) << "something was created";
}

TEST(StartUp, ShowsTheTitleBoxRemovesItAndEndsThroughTheMainLoop) {
  StartFixture f;
  f.io.startRow = 10;
  f.io.startColumn = 33;
  f.io.screen.Put(3, 4, 'U', 0x1E);  // the user's screen as it was at the start
  // Taken after the user's character is put and before the run, so the comparison at the end
  // covers the whole screen.
  const TextScreen atStart = f.io.screen;
  f.io.Type("x").Type(Key::Char(keys::kEsc));
  EXPECT_EQ(f.Run("  /FILEID=7"), 0);

  const StartupState& st = f.app.start;
  EXPECT_EQ(st.programDir, f.home.path);
  EXPECT_EQ(st.swapFilePath, f.home.path + "Vellamor.$$$");
  // The file number is kept as three digits, so 7 becomes "007".
  EXPECT_EQ(st.commandTail, "007");
  EXPECT_TRUE(st.noResident) << "no resident-service layer: as with /NOTSR";
  // The row is stored as one less than the start row, 10 - 1 = 9, while the column is kept as it
  // was.
  EXPECT_EQ(st.startCursorRow, 9);
  EXPECT_EQ(st.startCursorColumn, 33);
  EXPECT_EQ(st.underscoreLine, std::string(80, '_'));
  EXPECT_EQ(f.app.catalogueFileNumber, 2);
  EXPECT_EQ(f.app.ui.videoSegment, kColourSegment);
  EXPECT_EQ(f.app.ui.mouseButtons, 3);

  ASSERT_TRUE(f.io.presentedAny);
  EXPECT_EQ(f.io.firstPresented.CharAt(6, 15), glyph::kTopLeft);
  EXPECT_EQ(f.io.firstPresented.CharAt(3, 4), 'U');
  // This cell lies in the Installed line when there is one; the plain attribute, 7 on 0, shows
  // that nothing was written there.
  EXPECT_EQ(f.io.firstPresented.AttrAt(15, 17), AttributeOf(7, 0)) << "no Installed line when not resident";
  EXPECT_EQ(f.io.screen.bytes, atStart.bytes) << "the title box is gone and the user's screen is back";
  EXPECT_TRUE(f.io.normalOutput.empty());
}

TEST(StartUp, StartCursorRowIsTheRowAboveAtLeastOne) {
  // Row 1 would give 0, which is no row of the screen, so it stays at 1; row 2 gives 1 and row 25
  // gives 24.
  const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {25, 24}};
  for (auto [row, expected] : cases) {
    StartFixture f;
    f.io.startRow = row;
    f.io.Type("x").Type(Key::Char(keys::kEsc));
    EXPECT_EQ(f.Run(""), 0);
    EXPECT_EQ(f.app.start.startCursorRow, expected) << row;
  }
}

TEST(StartUp, MouseDetection) {
  struct Case {
    const char* tail;
    int driverButtons;
    int mouseButtons, resets;
  };
  // One to three buttons are taken as the driver reports them, and anything else becomes 0. The
  // resets column separates "asked and found none" from "not asked", which is what /NOMOUSE must
  // give.
  const Case cases[] = {
      {"", 3, 3, 1},        {"", 2, 2, 1},         {"", 1, 1, 1},
      {"", 0, 0, 1},        {"", 4, 0, 1},         // four buttons count as none
      {"", -1, 0, 1},       {"/NOMOUSE", 3, 0, 0},  // no request at all
      {"/nomouse /mono", 2, 0, 0},
  };
  for (const Case& c : cases) {
    StartFixture f(c.driverButtons);
    f.io.Type("x").Type(Key::Char(keys::kEsc));
    EXPECT_EQ(f.Run(c.tail), 0);
    EXPECT_EQ(f.app.ui.mouseButtons, c.mouseButtons) << c.tail << " driver " << c.driverButtons;
    EXPECT_EQ(f.io.resets, c.resets) << c.tail << " driver " << c.driverButtons;
  }
}

TEST(StartUp, DisplayAdapterAndMono) {
  struct Case {
    bool monoAdapter;
    const char* tail;
    int32_t segment;
    int titleColour;
  };
  // On a colour adapter /MONO changes the title's colour from 14 to 15 but not the video segment.
  // On a mono adapter the option makes no difference, and the colour is 9 either way.
  const Case cases[] = {
      {false, "", kColourSegment, 14},
      {false, "/MONO", kColourSegment, 15},
      {true, "", kMonoSegment, 9},
      {true, "/mono", kMonoSegment, 9},
  };
  for (const Case& c : cases) {
    StartFixture f(3, c.monoAdapter);
    f.io.Type("x").Type(Key::Char(keys::kEsc));
    EXPECT_EQ(f.Run(c.tail), 0);
    EXPECT_EQ(f.app.ui.videoSegment, c.segment) << c.tail;
    // Reads the first picture presented, because the title box has been removed again by the time
    // Run returns.
    EXPECT_EQ(f.io.firstPresented.AttrAt(7, 17), AttributeOf(c.titleColour, 0)) << c.tail;
  }
}

TEST(StartUp, ErrorsEndInTheErrorWindow) {
  struct Case {
    const char* what;
    StartIo::ResetFault fault;
    int number;
    const char* errorLine;  // the line on standard error after the window
  };
  const Case cases[] = {
      {"a run-time error", StartIo::ResetFault::ProgramError, 57, "vellamor: mouse device"},
      {"a C++ exception", StartIo::ResetFault::LogicError, 51, "vellamor: internal error: no driver"},
      {"out of memory", StartIo::ResetFault::OutOfMemory, 7, "vellamor: out of memory"},
  };
  for (const Case& c : cases) {
    StartFixture f;
    // The fault strikes when start-up resets the mouse, which gives one fixed place for raising
    // three kinds of exception.
    f.io.fault = c.fault;
    f.io.Type("x");
    EXPECT_EQ(f.Run(""), 1) << c.what;
    const std::string number = std::to_string(c.number);
    // "Error# " is seven characters, so the part compared is nine long for 57 and eight long for
    // 7.
    EXPECT_EQ(f.io.screen.RowText(12).substr(16, 7 + number.size()), "Error# " + number) << c.what;
    EXPECT_TRUE(f.io.released) << c.what;
    ASSERT_EQ(f.io.normalOutput.size(), 1u) << c.what;
    const std::vector<std::string> lines = Lines(f.io.normalOutput[0]);
    ASSERT_EQ(lines.size(), 6u) << c.what;
    EXPECT_EQ(lines[2].substr(16, 7 + number.size()), "Error# " + number) << c.what;
    EXPECT_EQ(f.io.errorLines, std::vector<std::string>{c.errorLine}) << c.what;
  }
}

TEST(StartUp, ADataDirectoryThatCannotBeMadeIsAnErrorOfTheFileSystem) {
  StartFixture f;
  // Clears the fixture's VELLAMOR_HOME as well; otherwise that directory would be used and HOME
  // never looked at.
  f.env.variables.clear();
  const std::string notADirectory = f.home.path + "file";
  std::ofstream(notADirectory) << "x";
  f.env.variables["HOME"] = notADirectory;
  EXPECT_EQ(f.Run(""), 1);
  EXPECT_EQ(f.io.screen.RowText(12).substr(16, 9), "Error# 76");
  EXPECT_FALSE(f.io.presented.bytes == TextScreen().bytes);
}

TEST(StartUp, ATerminalThatGoesAwayEndsTheProgramQuietly) {
  StartFixture f;
  // Of the faults, this one is no error: the status is 0 and no window is written, as there is no
  // terminal left to show it.
  f.io.fault = StartIo::ResetFault::Gone;
  f.io.Type("x");
  EXPECT_EQ(f.Run(""), 0);
  EXPECT_TRUE(f.io.normalOutput.empty());
}

}  // namespace
}  // namespace vel
