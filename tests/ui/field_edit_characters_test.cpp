// What a text field takes from the keyboard: the code page 437 characters
// beyond ASCII as their bytes, the control codes that a terminal in raw mode
// hands on (Ctrl+C, Ctrl+Q, Ctrl+S, Ctrl+Z, Ctrl+Backslash) refused with the
// chime, and a character the code page lacks refused with the beep. Nothing
// typed is dropped without a sound.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ui/field_edit.h"
#include "ui/field_edit_script.h"

namespace vel {
namespace {

using test::FieldEditRun;

// Keys as codes; 0 stands for a character that code page 437 lacks.
void TypeCodes(FieldEditRun& run, std::initializer_list<int> codes) {
  for (int c : codes) run.io().Type(c == 0 ? Key::NotInCodePage() : Key::Char(static_cast<uint8_t>(c)));
}

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(FieldEditCharacters, NamesWithCodePageLettersAreStoredAsTheirBytes) {
  struct Case {
    const char* what;
    std::initializer_list<int> typed;
    std::string stored;
    int bells;
  };
  const Case cases[] = {
      {"Müller: u-umlaut is 129", {'M', 129, 'l', 'l', 'e', 'r'}, Bytes({'M', 129, 'l', 'l', 'e', 'r'}), 0},
      {"Zoë: e-diaeresis is 137", {'Z', 'o', 137}, Bytes({'Z', 'o', 137}), 0},
      {"Kraków: o-acute is 162", {'K', 'r', 'a', 'k', 162, 'w'}, Bytes({'K', 'r', 'a', 'k', 162, 'w'}), 0},
      {"Łukasz: the L with stroke is refused with the beep", {0, 'u', 'k', 'a', 's', 'z'}, "ukasz", 1},
      {"a refused character in the middle", {'a', 0, 'b'}, "ab", 1},
      {"the highest code, 255, is a character too", {'x', 255}, Bytes({'x', 255}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldEditRun run;
    TypeCodes(run, c.typed);
    TypeCodes(run, {13});
    EXPECT_EQ(run.Edit('S', 20, ""), c.stored);
    EXPECT_EQ(run.Bells(), c.bells);
    EXPECT_EQ(run.Chimes(), 0);
    EXPECT_EQ(run.AreaText(static_cast<int>(c.stored.size())), c.stored) << "shown as stored";
  }
}

// A refused first key leaves the old value for type-over, as any refused key.
TEST(FieldEditCharacters, ARefusedCharacterFirstKeepsTheTypeOverRule) {
  FieldEditRun run;
  TypeCodes(run, {0, 'J', 13});
  EXPECT_EQ(run.Edit('S', 20, "Smith"), "J");
  EXPECT_EQ(run.Bells(), 1);
}

TEST(FieldEditCharacters, ControlCodesAreRefusedWithTheChimeAndChangeNothing) {
  for (int code : {3, 17, 19, 26, 28}) {
    SCOPED_TRACE(code);
    {
      FieldEditRun run;  // as the first key: the old value stays whole
      TypeCodes(run, {code, 13});
      EXPECT_EQ(run.Edit('S', 20, "Smith"), "Smith");
      EXPECT_EQ(run.lastKey(), 13);
      EXPECT_EQ(run.Chimes(), 1);
      EXPECT_EQ(run.Bells(), 0);
    }
    {
      FieldEditRun run;  // in the middle of typing: nothing is lost or added
      run.io().Ext(keys::kEnd);
      TypeCodes(run, {code, 'x', 13});
      EXPECT_EQ(run.Edit('S', 20, "Smith"), "Smithx");
      EXPECT_EQ(run.Chimes(), 1);
    }
  }
}

TEST(FieldEditCharacters, WithSoundsOffARefusalIsSilentButStillRefused) {
  FieldEditRun run;
  const char off = 'N';
  run.ui().soundSwitch = &off;
  TypeCodes(run, {'a', 0, 3, 'b', 13});
  EXPECT_EQ(run.Edit('S', 20, ""), "ab");
  EXPECT_TRUE(run.io().sounds.empty());
}

}  // namespace
}  // namespace vel
