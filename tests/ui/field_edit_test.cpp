/*
 * Runs FieldEdit on a scripted keyboard, mouse and screen and compares the returned text, the
 * ending key, the sounds and the drawn cells with what is expected. A test makes a FieldEditRun,
 * queues its keys and presses, and then calls Edit, which reads that queue until a key or press
 * ends the edit. The presented screen shows the moment before the last key was read, and the
 * screen itself what the editor left behind, so tests can look both during and after an edit. Each
 * case gets its own run and starts with no sounds or text from another.
 */
#include "ui/field_edit.h"

#include <gtest/gtest.h>

#include "ui/field_edit_script.h"
#include "ui/screen_toolkit.h"

namespace vel {
namespace {

using test::FieldEditRun;
using test::kEditBack;
using test::kEditColumn;
using test::kEditInput;
using test::kEditRow;
using test::TypeKeys;

// Background colour on input colour: the look of the area until a key is acted on.
const uint8_t kReversed = AttributeOf(kEditBack, kEditInput);
// Input colour on the form's background: the look from the first acted-on key on, and after the
// edit.
const uint8_t kNormal = AttributeOf(kEditInput, kEditBack);

struct TextCase {
  const char* what;
  std::string value;
  int width;
  const char* keys;
  std::string result;
  // Either a character code (13, 27) or the scan code of an extended key (68 for F10, 72 for Up).
  // The two ranges overlap, which is why one row types H, P and K, whose codes are 72, 80 and 75.
  int lastKey;
  int chimes = 0, bells = 0;
};

// The first key acted on decides the fate of the old text: a character replaces it, a cursor or
// editing key keeps it. So J alone turns Smith into J, but Right moves to position 2 and J then
// overwrites the m, giving SJith. A refused key, such as Left at the start, does not count as the
// first, and the J after it still types over.
TEST(FieldEdit, PlainTextKeys) {
  // End goes one past the last letter but not beyond the width: abcde in 20 gives position 6 and x
  // is appended, in 5 it gives position 5 and x replaces the e. Enter and F10 keep what was typed;
  // Up, Down, Esc and Shift+F10 drop it.
  const TextCase cases[] = {
      {"first key J types over", "Smith", 20, "J{Enter}", "J", 13},
      {"Right first keeps the text for editing", "Smith", 20, "{Right}J{Enter}", "SJith", 13},
      {"Left at the start beeps and is not acted on", "Smith", 20, "{Left}J{Enter}", "J", 13, 0, 1},
      {"Backspace at the start is not acted on", "Smith", 20, "{Bs}J{Enter}", "J", 13},
      {"a refused character is not acted on", "Smith", 20, "{Tab}J{Enter}", "J", 13, 1},
      {"overwrite past a full field chimes", "", 3, "abcd{Enter}", "abc", 13, 1},
      {"insert into a full text chimes", "abc", 3, "{Ins}x{Enter}", "abc", 13, 1},
      {"insert at the cursor", "Smith", 20, "{Ins}X{Right}Y{Enter}", "XSYmith", 13},
      {"End on empty stays at 1", "", 20, "{End}x{Enter}", "x", 13},
      {"End after five letters in 20", "abcde", 20, "{End}x{Enter}", "abcdex", 13},
      {"End after five letters in 5 is on the last", "abcde", 5, "{End}x{Enter}", "abcdx", 13},
      {"Right past the text adds a blank", "ab", 10, "{End}{Right}x{Enter}", "ab x", 13},
      {"Right at the last position does nothing", "ab", 2, "{Right}{Right}{Right}x{Enter}", "ax", 13},
      {"Home, Del", "Smith", 20, "{End}{Home}{Del}{Enter}", "mith", 13},
      {"Del past the end changes nothing", "ab", 10, "{End}{Del}{Enter}", "ab", 13},
      {"Backspace removes before the cursor", "Smith", 20, "{End}{Bs}{Bs}{Enter}", "Smi", 13},
      {"Left then Backspace", "Smith", 20, "{End}{Left}{Bs}{Enter}", "Smih", 13},
      {"a letter never ends the edit, whatever its code", "", 5, "HPK{Enter}", "HPK", 13},
      {"another extended key is acted on", "Smith", 20, "{PgUp}J{Enter}", "Jmith", 13},
      {"F10 keeps the edits", "Smith", 20, "Jones{F10}", "Jones", 68},
      {"Up after typing gives back the old value", "Smith", 20, "Jones{Up}", "Smith", 72},
      {"Down", "Smith", 20, "Jones{Down}", "Smith", 80},
      {"Esc", "Smith", 20, "Jones{Esc}", "Smith", 27},
      {"Shift+F10 gives back the old value", "Smith", 20, "Jones{ShiftF10}", "Smith", 93},
      {"a value is cut to the width", "Springfield", 6, "{Enter}", "Spring", 13},
      {"trailing blanks are dropped", "ab   ", 10, "{End}x{Enter}", "abx", 13},
      {"a negative width is its absolute value", "abcdefgh", -5, "{Enter}", "abcde", 13},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    TypeKeys(run.io(), c.keys);
    EXPECT_EQ(run.Edit('S', c.width, c.value), c.result);
    EXPECT_EQ(run.lastKey(), c.lastKey);
    EXPECT_EQ(run.Chimes(), c.chimes);
    EXPECT_EQ(run.Bells(), c.bells);
    // A chime is three tones and a bell one event, so a row with one chime needs exactly 3
    // entries. A stray sound of another kind fails here even when both counts above agree.
    EXPECT_EQ(run.io().sounds.size(), size_t(3 * c.chimes + c.bells));
  }
}

TEST(FieldEdit, FirstActedOnKeyRedrawsInTheInputColour) {
  FieldEditRun run;
  // Left is refused at the first position, so Right is the key that switches the colours.
  TypeKeys(run.io(), "{Left}{Right}{Enter}");
  run.Edit('S', 8, "Smith");
  // The screen as Enter was awaited, after Right: the old text for editing.
  EXPECT_EQ(run.PresentedAreaText(8), "Smith___");
  // The three fill cells after Smith must change colour too, not the letters alone.
  for (int c = kEditColumn; c < kEditColumn + 8; ++c)
    EXPECT_EQ(run.io().presented.AttrAt(kEditRow, c), kNormal) << c;
  EXPECT_EQ(run.io().presented.cursorColumn, kEditColumn + 1);
  // Once the edit is over the fill has become blanks.
  EXPECT_EQ(run.AreaText(8), "Smith   ");
  EXPECT_EQ(run.io().screen.AttrAt(kEditRow, kEditColumn + 7), kNormal);
}

TEST(FieldEdit, ScreenBeforeAnyKeyActsIsReversedWithUnderlineFill) {
  FieldEditRun run;
  TypeKeys(run.io(), "{Left}{Esc}");  // Left at the start is not acted on
  run.Edit('S', 8, "Smith");
  EXPECT_EQ(run.PresentedAreaText(8), "Smith___");
  for (int c = kEditColumn; c < kEditColumn + 8; ++c)
    EXPECT_EQ(run.io().presented.AttrAt(kEditRow, c), kReversed) << c;
  // The refused Left has not moved the cursor from the first cell.
  EXPECT_EQ(run.io().presented.cursorColumn, kEditColumn);
  EXPECT_TRUE(run.io().presented.cursorVisible);
  // Esc: the old value, padded with blanks, in the input colour.
  EXPECT_EQ(run.AreaText(9), "Smith    ");
  EXPECT_EQ(run.io().screen.AttrAt(kEditRow, kEditColumn), kNormal);
  EXPECT_EQ(run.io().screen.AttrAt(kEditRow, kEditColumn + 8), AttributeOf(7, 0));  // past the area: untouched
}

TEST(FieldEdit, TypeOverShowsTheCharacterAndTheFill) {
  FieldEditRun run;
  TypeKeys(run.io(), "J{Enter}");
  run.Edit('S', 8, "Smith");
  // The old text goes at once: the letters after the J are already fill when Enter is awaited.
  EXPECT_EQ(run.PresentedAreaText(8), "J_______");
  EXPECT_EQ(run.io().presented.AttrAt(kEditRow, kEditColumn + 1), kNormal);
  EXPECT_EQ(run.io().presented.cursorColumn, kEditColumn + 1);
}

TEST(FieldEdit, CursorFollowsThePositionAndShowsTheMode) {
  struct Case {
    const char* keys;
    std::string value;
    int width;
    int column;  // of the cursor while the last key was awaited
    bool block;
  };
  // The column is the area's start plus the position less one. Typing abc into 3 places leaves the
  // cursor at +3, one cell past the area, while End on a full text stays on the last letter, +4
  // for abcde in 5. Ins toggles the block cursor, so pressing it twice brings the first shape
  // back.
  const Case cases[] = {
      {"{End}{Enter}", "", 20, kEditColumn, false},
      {"{End}{Enter}", "abcde", 20, kEditColumn + 5, false},
      {"{End}{Enter}", "abcde", 5, kEditColumn + 4, false},
      {"{End}{Right}{Enter}", "ab", 10, kEditColumn + 3, false},
      {"{Ins}{Enter}", "ab", 10, kEditColumn, true},
      {"{Ins}{Ins}{Enter}", "ab", 10, kEditColumn, false},
      {"abc{Enter}", "", 3, kEditColumn + 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + std::string(" on ") + c.value);
    FieldEditRun run;
    TypeKeys(run.io(), c.keys);
    run.Edit('S', c.width, c.value);
    EXPECT_EQ(run.io().presented.cursorColumn, c.column);
    EXPECT_EQ(run.io().presented.cursorBlock, c.block);
  }
}

TEST(FieldEdit, TypedCharacterAfterRightStandsWhereTheCursorWas) {
  FieldEditRun run;
  // End goes to position 3, Right adds a blank there and moves to 4, where x lands.
  TypeKeys(run.io(), "{End}{Right}x{Esc}");
  run.Edit('S', 10, "ab");
  // Before Esc was read: Right draws nothing, so the added blank still shows
  // as fill; x stands where the cursor was.
  EXPECT_EQ(run.PresentedAreaText(10), "ab_x______");
}

TEST(FieldEdit, EscBlanksTheTextBeforeTheOldValueReturns) {
  FieldEditRun run;
  TypeKeys(run.io(), "{End}xyz{Esc}");
  EXPECT_EQ(run.Edit('S', 10, "ab"), "ab");
  // The text had grown to abxyz, so this fails if drawing the shorter old value leaves xyz behind
  // it.
  EXPECT_EQ(run.AreaText(10), "ab        ");
}

TEST(FieldEdit, EuropeanTelephoneIsTextOfTenWhateverTheWidth) {
  struct Case {
    const char* what;
    std::string value;
    const char* keys;
    std::string result;
    int chimes;
  };
  // The stored number 089 123456 fills its ten places, so End stops on the last digit and 7
  // replaces the 6.
  const Case cases[] = {
      {"empty field, typed as is", "", "(0)89-1.23{Enter}", "(0)89-1.23", 0},
      {"an eleventh character chimes", "", "0123456789X{Enter}", "0123456789", 1},
      {"a stored number is edited as text", "089 123456", "{End}7{Enter}", "089 123457", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    TypeKeys(run.io(), c.keys);
    EXPECT_EQ(run.Edit('T', 14, c.value, 'N'), c.result);
    EXPECT_EQ(run.Chimes(), c.chimes);
    // The comparison runs over the caller's 14 cells, so the four beyond the ten places must be
    // blank.
    EXPECT_EQ(run.AreaText(14), c.result + std::string(14 - c.result.size(), ' '));
  }
  FieldEditRun run;  // the area while editing: ten places of fill
  TypeKeys(run.io(), "{Left}{Esc}");
  run.Edit('t', 14, "", 'N');
  EXPECT_EQ(run.PresentedAreaText(14), "__________    ");
}

// Presses: the screen character decides first, then the legend of the
// caller, whose left column is 10 on row 20 here (the name details form).
TEST(FieldEdit, PressesEndTheEditAsKeys) {
  struct Case {
    const char* what;
    int row, column;
    bool right;
    std::string result;
    int lastKey;
  };
  // With the legend's left column at 10, Esc covers columns 27 to 29, F10 41 to 43 and Shift+F10
  // 51 to 57, which begin 17, 31 and 41 columns further right.
  const Case cases[] = {
      {"down arrow", 19, 70, false, "Smith", 80},
      {"up arrow", 8, 70, false, "Smith", 72},
      {"close mark", 7, 12, false, "Smith", 27},
      {"Esc of the legend", 20, 27, false, "Smith", 27},
      {"last letter of Esc", 20, 29, false, "Smith", 27},
      {"F10 of the legend", 20, 41, false, "Jones", 68},
      {"last of F10", 20, 43, false, "Jones", 68},
      {"Shift+F10 zone", 20, 51, false, "Smith", 93},
      {"end of the Shift+F10 zone", 20, 57, false, "Smith", 93},
      {"right button anywhere", 12, 30, true, "Smith", 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    run.ui().legendRow = 20;
    run.ui().legendLeft = 10;
    // The marks have to be painted before Edit runs, or a press on these cells would find no arrow
    // or close mark.
    PrintAt(run.ui(), 19, 70, std::string(1, char(glyph::kArrowDown)));
    PrintAt(run.ui(), 8, 70, std::string(1, char(glyph::kArrowUp)));
    PrintAt(run.ui(), 7, 12, std::string(1, char(glyph::kCloseMark)));
    // Typing first makes the result tell the keys apart: F10 returns Jones, the other endings give
    // Smith back.
    TypeKeys(run.io(), "Jones");
    run.io().Press(c.right ? MouseButton::Right : MouseButton::Left, c.row, c.column);
    EXPECT_EQ(run.Edit('S', 20, "Smith"), c.result);
    EXPECT_EQ(run.lastKey(), c.lastKey);
  }
}

TEST(FieldEdit, PressesElsewhereAreIgnored) {
  // The columns just outside each zone: 26 and 30 around Esc, 40 and 44 around F10, 50 and 58
  // around Shift+F10. The last place is an Esc column, but one row below the legend.
  const std::pair<int, int> places[] = {{20, 26}, {20, 30}, {20, 40}, {20, 44}, {20, 50}, {20, 58}, {21, 27}};
  for (auto [row, column] : places) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    FieldEditRun run;
    run.ui().legendRow = 20;
    run.ui().legendLeft = 10;
    TypeKeys(run.io(), "Jones");
    run.io().Click(row, column);
    // If the press ended the edit, this Enter would stay unread and the last key would not be 13.
    TypeKeys(run.io(), "{Enter}");
    EXPECT_EQ(run.Edit('S', 20, "Smith"), "Jones");
    EXPECT_EQ(run.lastKey(), 13);
  }
}

TEST(FieldEdit, WithoutALegendRowThereAreNoLegendZones) {
  FieldEditRun run;  // legendRow 0
  run.io().Click(1, 28);
  TypeKeys(run.io(), "{Enter}");
  EXPECT_EQ(run.Edit('S', 20, "Smith"), "Smith");
  EXPECT_EQ(run.lastKey(), 13);
}

TEST(FieldEdit, WorksWithoutAMouse) {
  FieldEditRun run(0);
  // The legend is set although there are no mouse buttons, to show that typing works with both.
  run.ui().legendRow = 20;
  run.ui().legendLeft = 10;
  TypeKeys(run.io(), "Jones{Enter}");
  EXPECT_EQ(run.Edit('S', 20, "Smith"), "Jones");
}

TEST(FieldEdit, SoundsFollowTheSoundSwitch) {
  FieldEditRun run;
  // soundSwitch is a pointer, so this variable has to live until Edit has returned.
  const char off = 'N';
  run.ui().soundSwitch = &off;
  // With sound on, Left at the start would ring the bell and d, the fourth letter in three places,
  // would chime. The d is still refused, so the switch changes the sounds and not the editing.
  TypeKeys(run.io(), "{Left}abcd{Enter}");
  EXPECT_EQ(run.Edit('S', 3, ""), "abc");
  EXPECT_TRUE(run.io().sounds.empty());
}

}  // namespace
}  // namespace vel
