/*
 * Raises run-time errors against a scripted display and checks what ModuleErrorHandler leaves
 * behind. Handled joins a ReleaseIo to an App and fills the screen with a known background; its
 * Raise catches the ProgramEnd that the handler finishes with and keeps the exit status. The tests
 * then read the results from io: the screen, sounds and presents from before the release, the rows
 * written for the user's own screen, and the error lines that carry the detail. Rows and columns
 * count from 1, but the strings from RowText count from 0, so column 15 is index 14.
 */
#include "errors/error_handler.h"

#include <gtest/gtest.h>

#include "platform/core/run_time_error.h"
#include "support/scripted_app.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {
namespace {

using test::ScriptedApp;

// Records what had been presented when the display was given back.
class ReleaseIo : public ScriptedIo {
 public:
  using ScriptedIo::ScriptedIo;
  // Stays -1 if the display is never released, so a check for more than 0 proves both a release
  // and a present before it.
  int presentsAtRelease = -1;
  void ReleaseDisplay() override {
    // Copied before the base class runs, so that nothing done during the release itself is
    // counted.
    presentsAtRelease = presentCount;
    ScriptedIo::ReleaseDisplay();
  }
};

// app.ui.io points at the io member, so a Handled must not be copied or moved. io is declared
// before app and therefore outlives it.
struct Handled {
  ReleaseIo io;
  App app;
  int status = -1;
  explicit Handled(int mouseButtons) : io(mouseButtons) {
    app.ui.io = &io;
    app.ui.mouseButtons = static_cast<int16_t>(mouseButtons);
    // whatever stood on the screen before: it shows around the window
    io.screen.Clear(0x1E);
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) io.screen.Put(r, c, 'b', 0x1E);
    // The colour in force is that of the background (14 on 1 is 0x1E), so a window drawn without
    // setting its own colours would show up in the attribute checks.
    Color(app.ui, 14, 1);
  }
  void Raise(int number, long address, std::string_view detail = {}) {
    try {
      ModuleErrorHandler(app.ui, number, address, detail);
    } catch (const ProgramEnd& end) {
      // status keeps its -1 if the handler returns instead of throwing.
      status = end.status;
    }
  }
};

// Takes int because a code such as 213 in braces is a narrowing error where char is signed.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// Both forms are 51 columns wide: 6 + 18 + 26 + 1 with the mouse's close box, 1 + 18 + 31 + 1
// without. The box moves the title five columns to the right.
std::string TopRow(bool mouse) {
  const std::string title = " VELLAMOR !ERROR! ";
  if (mouse) return Bytes({213, '[', 254, ']', 205, 205}) + title + std::string(26, char(205)) + Bytes({184});
  return Bytes({213}) + title + std::string(31, char(205)) + Bytes({184});
}

TEST(ModuleErrorHandler, WindowBytesWithAndWithoutMouse) {
  for (bool mouse : {false, true}) {
    Handled h(mouse ? 3 : 0);
    h.Raise(76, 4711);
    const TextScreen& s = h.io.screen;
    const std::string side = Bytes({179}) + std::string(49, ' ') + Bytes({179});
    const std::string rows[] = {
        TopRow(mouse),
        side,
        Bytes({179}) + " Error# 76 Address# 4711" + std::string(25, ' ') + Bytes({179}),
        side,
        Bytes({212}) + std::string(49, char(205)) + Bytes({190}),
    };
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(s.RowText(10 + i).substr(14, 51), rows[i]) << "mouse " << mouse << " row " << 10 + i;
      EXPECT_EQ(s.RowText(10 + i).substr(0, 14), std::string(14, 'b'));
    }
    for (int r = 10; r <= 14; ++r)
      for (int c = 15; c <= 65; ++c) {
        // The border is column 15 and "Error#" starts at 17, which puts 76 in columns 24 and 25
        // and 4711 in 36 to 39.
        const bool value = r == 12 && ((c >= 24 && c <= 25) || (c >= 36 && c <= 39));
        EXPECT_EQ(s.AttrAt(r, c), value ? AttributeOf(15, 0) : AttributeOf(7, 0)) << r << "," << c;
      }
    // the shadow: dark grey over what was there
    for (int r = 12; r <= 15; ++r) EXPECT_EQ(s.AttrAt(r, 66), 8) << r;
    // The shadow starts two rows below the window's top and two columns in from its left edge, so
    // rows 10 and 11 beside the window and column 16 below it keep the old attribute.
    EXPECT_EQ(s.AttrAt(11, 66), 0x1E);
    for (int c = 17; c <= 66; ++c) EXPECT_EQ(s.AttrAt(15, c), 8) << c;
    // The shadow changes the attribute only; the character under it stays.
    EXPECT_EQ(s.CharAt(15, 30), 'b');
    EXPECT_EQ(s.AttrAt(15, 16), 0x1E);
    EXPECT_EQ(s.AttrAt(10, 66), 0x1E);
    EXPECT_EQ(s.cursorRow, 16);
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(h.status, kErrorExitStatus);
  }
}

TEST(ModuleErrorHandler, AlarmThenPresentThenReleaseThenTheRowsAsText) {
  Handled h(3);
  h.Raise(5, 123);
  // A second app plays nothing but the alarm, which gives the sounds to compare with; anything
  // more or less from the handler fails.
  ScriptedApp alarmAlone;
  PlayAlarm(alarmAlone.ui());
  EXPECT_EQ(h.io.sounds, alarmAlone.io.sounds);
  EXPECT_EQ(h.io.presented.bytes, h.io.screen.bytes) << "the finished window was presented";
  EXPECT_GT(h.io.presentsAtRelease, 0) << "presented before the display was given back";
  EXPECT_TRUE(h.io.released);
  ASSERT_EQ(h.io.normalOutput.size(), 1u);
  // Fourteen blanks stand for the columns left of the window: the text copy keeps its position but
  // not the "b" characters around it.
  const std::string pad(14, ' ');
  const std::string side = pad + Bytes({179}) + std::string(49, ' ') + Bytes({179}) + "\n";
  const std::string expected = pad + TopRow(true) + "\n" + side +
                               pad + Bytes({179}) + " Error# 5  Address# 123" + std::string(26, ' ') + Bytes({179}) + "\n" +
                               side + pad + Bytes({212}) + std::string(49, char(205)) + Bytes({190}) + "\n" +
                               "\n";  // the shadow's row: the prompt follows below it
  EXPECT_EQ(h.io.normalOutput[0], expected);
}

TEST(ModuleErrorHandler, SoundOffAndTheSystemsWordsOnStandardError) {
  Handled h(0);
  // The switch is held by pointer, so this variable has to live until Raise is done.
  const char off = 'N';
  h.app.ui.soundSwitch = &off;
  h.Raise(70, 88, "/home/u/VELLAMOR.KEY: Permission denied");
  EXPECT_TRUE(h.io.sounds.empty());
  ASSERT_EQ(h.io.normalOutput.size(), 1u);
  EXPECT_EQ(h.io.normalOutput[0].find("Permission"), std::string::npos) << "the window's rows alone";
  EXPECT_EQ(h.io.errorLines, std::vector<std::string>{"vellamor: /home/u/VELLAMOR.KEY: Permission denied"});
  EXPECT_EQ(h.status, kErrorExitStatus);
}

// A path from the environment may hold anything: the terminal gets no
// control byte of it.
TEST(ModuleErrorHandler, ControlBytesOfTheDetailAreEscaped) {
  Handled h(0);
  // 0x9b is escaped since it is a control byte on its own, while C3 A4 passes as the UTF-8 letter
  // "ä": a high bit alone is no reason to escape.
  h.Raise(76, 88, "/tmp/\x1b]2;x\x07\x9b/\xc3\xa4/VELLAMOR.CFG: No such file or directory");
  EXPECT_EQ(h.io.errorLines,
            std::vector<std::string>{"vellamor: /tmp/\\x1b]2;x\\x07\\x9b/\xc3\xa4/VELLAMOR.CFG: No such file or directory"});
}

TEST(ModuleErrorHandler, NoDetailNoLine) {
  Handled h(0);
  h.Raise(5, 1);
  EXPECT_TRUE(h.io.errorLines.empty());
}

// The copy on the user's screen keeps the window's colours: the number and
// the address in bright white, the rest light grey on black.
TEST(ModuleErrorHandler, TheRowsForTheUsersScreenKeepTheirAttributes) {
  Handled h(0);
  h.Raise(76, 4711);
  ASSERT_EQ(h.io.normalRows.size(), 6u);
  const NormalRow& numbers = h.io.normalRows[2];
  // The row is 14 columns of margin and the window's 51; nothing right of the window is copied.
  ASSERT_EQ(numbers.chars.size(), 65u);
  ASSERT_EQ(numbers.attrs.size(), 65u);
  EXPECT_EQ(numbers.chars.substr(16, 24), "Error# 76 Address# 4711 ");
  for (int c = 1; c <= 65; ++c) {
    const bool value = (c >= 24 && c <= 25) || (c >= 36 && c <= 39);
    // attrs holds char, which may be signed, so the cast comes before the comparison.
    EXPECT_EQ(static_cast<uint8_t>(numbers.attrs[c - 1]), value ? AttributeOf(15, 0) : AttributeOf(7, 0)) << c;
  }
  EXPECT_TRUE(h.io.normalRows[5].chars.empty()) << "the shadow's row";
}

TEST(ModuleErrorHandler, LargeNumbersStayOnTheirRow) {
  Handled h(0);
  // The largest 16-bit and 32-bit signed values begin in the same columns as short ones, 24 and
  // 36; the ten digits end at column 45, well before the border at 65.
  h.Raise(32767, 2147483647L);
  EXPECT_EQ(h.io.screen.RowText(12).substr(23, 5), "32767");
  EXPECT_EQ(h.io.screen.RowText(12).substr(35, 10), "2147483647");
}

// A terminal that is gone by the time the window would show still gets the
// text written and the program ended.
class GoneIo : public ScriptedIo {
 public:
  using ScriptedIo::ScriptedIo;
  // Both the bell and the showing of the screen throw, so the handler has to get past a failure at
  // either step and still release the display, write the rows and end the program.
  void Bell() override { throw TerminalGone{}; }

 protected:
  void Show(const TextScreen&) override { throw TerminalGone{}; }
};

TEST(ModuleErrorHandler, ATerminalThatIsGoneStillGetsTheText) {
  GoneIo io(0);
  App app;
  app.ui.io = &io;
  try {
    ModuleErrorHandler(app.ui, 57, 9);
    FAIL() << "the handler returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kErrorExitStatus);
  }
  EXPECT_TRUE(io.released);
  ASSERT_EQ(io.normalOutput.size(), 1u);
  EXPECT_NE(io.normalOutput[0].find("Error# 57 Address# 9"), std::string::npos);
}

}  // namespace
}  // namespace vel
