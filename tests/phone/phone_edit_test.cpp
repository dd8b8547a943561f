/*
 * Plays scripted keys and mouse presses into the telephone field editor and checks the stored
 * value, the key that ended the edit, the screen and the bells. Input is queued on a FieldEditRun
 * before Edit is called, because the edit runs to its end inside that one call; the results are
 * read from the run afterwards. Most tests go through Edit with type 'T' and see the stored form,
 * while the last one calls PhoneEdit itself and sees the punctuated text. A finished stored number
 * is three characters of area code, or three blanks, and then seven digits.
 */
#include "phone/phone_edit.h"

#include <gtest/gtest.h>

#include "phone/phone_forms.h"
#include "platform/core/run_time_error.h"
#include "ui/field_edit_script.h"
#include "ui/text.h"

namespace vel {
namespace {

using test::FieldEditRun;
using test::kEditColumn;
using test::kEditRow;
using test::TypeKeys;

// Exactly the length of "(217) 555-1234".
constexpr int kWidth = 14;  // a telephone field of the name details form

// One scripted edit. A row that leaves bells out expects none, but the second table built from
// this type does not compare them.
struct PhoneCase {
  const char* what;
  std::string stored;
  const char* keys;
  std::string result;  // the stored form, compared padded to 10
  std::string shown;   // the area after the edit
  int bells = 0;
};

// A telephone field with the U.S. format: PhoneEdit behind FieldEdit.
TEST(PhoneEdit, FinishedNumbers) {
  // The first Enter passes the area code and the next one finishes; three typed characters pass
  // the area code by themselves, so "312{Enter}" needs one Enter. In the Right row six presses
  // enter 555123 from the stored digits, and 9 then takes the place of the 4, which gives
  // 2175551239. In the dash row the first Backspace takes away the 1, the second the dash and the
  // third 5, so 71234 completes 5571234.
  const PhoneCase cases[] = {
      {"a stored number is kept by Enter, Enter", "2175551234", "{Enter}{Enter}", "2175551234", "(217) 555-1234"},
      {"a new area code only", "2175551234", "312{Enter}", "3125551234", "(312) 555-1234"},
      {"default area code and seven digits", "217", "{Enter}5551234{Enter}", "2175551234", "(217) 555-1234"},
      {"empty stays empty", "", "{Enter}{Enter}", "", "              "},
      {"three blanks and seven digits", "   5551234", "{Enter}8675309{Enter}", "   8675309", "(   ) 867-5309"},
      {"blanks typed as the area code remove it", "2175551234", "   {Enter}", "   5551234", "(   ) 555-1234"},
      {"blanks and seven digits typed", "2175551234", "   8675309{Enter}", "   8675309", "(   ) 867-5309"},
      {"a blank after the area code is ignored", "", "{Enter} 555 1234{Enter}", "   5551234", "(   ) 555-1234"},
      {"letters and other keys are ignored", "", "{Enter}55a5{Home}b12{Del}34{Enter}", "   5551234", "(   ) 555-1234"},
      {"Enter in the exchange beeps", "", "{Enter}55{Enter}51234{Enter}", "   5551234", "(   ) 555-1234", 1},
      {"Enter in the line number beeps", "", "{Enter}55512{Enter}34{Enter}", "   5551234", "(   ) 555-1234", 1},
      {"a digit past the end is ignored", "", "{Enter}55512349{Enter}", "   5551234", "(   ) 555-1234"},
      {"ten digits typed", "", "2175551234{Enter}", "2175551234", "(217) 555-1234"},
      {"Right enters the stored digit under the cursor", "2175551234",
       "{Enter}{Right}{Right}{Right}{Right}{Right}{Right}9{Enter}", "2175551239", "(217) 555-1239"},
      {"Right on a place holder does nothing", "", "{Enter}{Right}5551234{Enter}", "   5551234", "(   ) 555-1234"},
      {"Backspace over the dash", "", "{Enter}5551{Bs}{Bs}71234{Enter}", "   5571234", "(   ) 557-1234"},
      {"Backspace over the bracket", "", "123{Bs}45551234{Enter}", "1245551234", "(124) 555-1234"},
      {"an area code of zeros counts as none", "0005551234", "{Enter}{Enter}", "   5551234", "(   ) 555-1234"},
      {"typing taken back", "   5551234", "{Enter}5551{Bs}{Bs}{Bs}{Bs}{Enter}", "   5551234", "(   ) 555-1234"},
  };
  for (const PhoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    TypeKeys(run.io(), c.keys);
    const std::string result = run.Edit('T', kWidth, c.stored);
    // Padding makes "" and ten blanks compare equal; IsUsStoredPhone accepts both as a field
    // without a number.
    EXPECT_EQ(PadTo(result, 10), PadTo(c.result, 10));
    EXPECT_TRUE(IsUsStoredPhone(result)) << result;
    EXPECT_EQ(run.lastKey(), 13);
    EXPECT_EQ(run.AreaText(kWidth), c.shown);
    EXPECT_EQ(run.Bells(), c.bells);
    // A row without bells must leave the list of sounds empty as well.
    EXPECT_EQ(run.io().sounds.size(), size_t(c.bells));
  }
}

// When the edit ends with nothing complete typed, the number stays as it was.
TEST(PhoneEdit, NothingCompleteKeepsTheStoredNumber) {
  // An area code without seven digits is no number, so "555{Enter}" leaves 217 stored. In the
  // eight characters row 9 and 5551234 follow the Backspace: neither the seven of a local number
  // nor the ten of a full one.
  const PhoneCase cases[] = {
      {"the default area code passed with Enter, Enter", "217", "{Enter}{Enter}", "217", "(217)    -    "},
      {"an area code typed alone", "217", "555{Enter}", "217", "(217)    -    "},
      {"an area code typed alone on an empty number", "", "555{Enter}", "", "              "},
      {"eight characters typed", "2175551234", "{Enter}{Bs}95551234{Enter}", "2175551234", "(217) 555-1234"},
      {"an area code typed in part", "2175551234", "2 15551234{Enter}", "2175551234", "(217) 555-1234"},
      // A number kept in the European way loses only its punctuation.
      {"a European number", "12-34-5678", "{Enter}{Enter}", "12345678", "(123) 456-78  "},
  };
  for (const PhoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    TypeKeys(run.io(), c.keys);
    // Compared without padding, since 217 must come back as it was and not filled up with blanks.
    EXPECT_EQ(run.Edit('T', kWidth, c.stored), c.result);
    EXPECT_EQ(run.lastKey(), 13);
    EXPECT_EQ(run.AreaText(kWidth), c.shown);
  }
}

TEST(PhoneEdit, EscUpAndDownGiveBackTheOldValue) {
  // Esc is reported by its character code, Up and Down by their scan codes.
  const std::pair<const char*, int> cases[] = {{"999{Esc}", 27}, {"9{Up}", 72}, {"{Enter}55{Down}", 80}};
  for (const auto& [keys, lastKey] : cases) {
    SCOPED_TRACE(keys);
    FieldEditRun run;
    TypeKeys(run.io(), keys);
    EXPECT_EQ(run.Edit('T', kWidth, "   5551234"), "   5551234");
    EXPECT_EQ(run.lastKey(), lastKey);
    EXPECT_EQ(run.AreaText(kWidth), "   5551234    ");  // the old value as it is stored
  }
}

TEST(PhoneEdit, TemplateOnTheScreen) {
  struct Case {
    const char* what;
    std::string stored;
    const char* keys;  // then Esc; the screen is the one Esc was awaited on
    std::string area;
    int cursor;  // column, from the start of the area
  };
  // A dot marks a place still to be filled, a blank one that was passed or erased. Counted from 0,
  // the area code starts at 1, the exchange at 6 and the line number at 10, with the dash at 9.
  // After 5551 and two Backspaces, places 10, 9 and 8 are blank and the cursor is back at 8.
  const Case cases[] = {
      {"the default area code", "217", "", "(217) ...-....", 1},
      {"an empty number", "", "", "(...) ...-....", 1},
      {"Enter skips an empty area code and blanks it", "", "{Enter}", "(   ) ...-....", 6},
      {"the dash comes by itself", "", "{Enter}555", "(   ) 555-....", 10},
      {"the bracket and blank come by themselves", "", "123", "(123) ...-....", 6},
      {"Backspace over the dash blanks it", "", "{Enter}5551{Bs}{Bs}", "(   ) 55   ...", 8},
      {"Backspace over the bracket blanks it", "", "123{Bs}", "(12   ...-....", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    TypeKeys(run.io(), c.keys);
    TypeKeys(run.io(), "{Esc}");
    run.Edit('T', kWidth, c.stored);
    // The picture is taken from what was presented while Esc was awaited; once Esc is handled, the
    // area holds the old value again.
    EXPECT_EQ(run.PresentedAreaText(kWidth), c.area);
    EXPECT_EQ(run.io().presented.cursorColumn, kEditColumn + c.cursor);
    for (int col = kEditColumn; col < kEditColumn + kWidth; ++col)
      EXPECT_EQ(run.io().presented.AttrAt(kEditRow, col), AttributeOf(test::kEditInput, test::kEditBack));
  }
}

TEST(PhoneEdit, PressesOnArrowsOnly) {
  FieldEditRun run;
  // A press on an arrow counts by the character at that place of the screen, so the marks are
  // printed before the edit starts.
  PrintAt(run.ui(), 19, 70, std::string(1, char(glyph::kArrowDown)));
  PrintAt(run.ui(), 8, 70, std::string(1, char(glyph::kArrowUp)));
  PrintAt(run.ui(), 7, 12, std::string(1, char(glyph::kCloseMark)));
  run.ui().legendRow = 20;
  run.ui().legendLeft = 10;
  run.io().Click(7, 12);   // the close mark is not the telephone editor's
  run.io().Click(20, 28);  // nor the legend
  run.io().RightClick(12, 30);
  // Queued last: had one of the three presses before it ended the edit, the last key would not be
  // 80, the code of Down.
  run.io().Click(19, 70);
  EXPECT_EQ(run.Edit('T', kWidth, "2175551234"), "2175551234");
  EXPECT_EQ(run.lastKey(), 80);

  FieldEditRun up;
  PrintAt(up.ui(), 8, 70, std::string(1, char(glyph::kArrowUp)));
  TypeKeys(up.io(), "555");
  up.io().Click(8, 70);
  // Leaving by the Up arrow drops the 555 already typed, as the Up key does.
  EXPECT_EQ(up.Edit('T', kWidth, ""), "");
  EXPECT_EQ(up.lastKey(), 72);
}

TEST(PhoneEdit, TemplateMustFitTheLine) {
  FieldEditRun fits;
  TypeKeys(fits.io(), "2175551234{Enter}");
  // From column 66 the 14 characters end in column 79. From 67 they would reach column 80, and the
  // edit raises run-time error 5 instead.
  EXPECT_EQ(fits.Edit('T', kWidth, "", 'Y', 66), "2175551234");
  EXPECT_EQ(fits.io().screen.RowText(kEditRow).substr(65, 14), "(217) 555-1234");

  FieldEditRun beyond;
  // Ends the edit should no error be raised, so that the failure below is reported.
  TypeKeys(beyond.io(), "{Esc}");
  try {
    beyond.Edit('T', kWidth, "", 'Y', 67);
    ADD_FAILURE() << "no run-time error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 5);
  }
}

TEST(PhoneEdit, GivesBackTheFinishedTextOrNothingWhenNothingIsComplete) {
  // An empty text with key 13 means that nothing complete was typed, whereas Esc leaves the text
  // untouched. The caller therefore has to look at the key as well as the text.
  const std::tuple<std::string, const char*, int, std::string> cases[] = {
      {"217", "{Enter}5551234{Enter}", 13, "(217) 555-1234"},
      {"217", "{Enter}{Enter}", 13, ""},
      {"(217) ...-....", "9{Esc}", 27, "(217) ...-...."},  // left as it was
  };
  for (const auto& [given, keys, key, after] : cases) {
    SCOPED_TRACE(keys);
    FieldEditRun run;
    TypeKeys(run.io(), keys);
    // PhoneEdit is given no position, so the cursor must stand at the start of the area before the
    // call.
    Locate(run.ui(), kEditRow, kEditColumn);
    std::string text = given;
    EXPECT_EQ(PhoneEdit(run.ui(), text), key);
    EXPECT_EQ(text, after);
  }
}

}  // namespace
}  // namespace vel
