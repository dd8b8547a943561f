// The control codes a terminal in raw mode hands on, Ctrl+C (3), Ctrl+Q
// (17), Ctrl+S (19), Ctrl+Z (26) and Ctrl+Backslash (28), are keys like any
// other: on the list a speed search (below every name: the top, with the
// click), in the form a character the field editor refuses with the chime,
// in the deletion question a key that does not answer. None of them ends or
// stops anything. A typed character that code page 437 lacks means nothing
// on the list and is refused with the beep in the form.
#include <gtest/gtest.h>

#include <string>

#include "browse/confirm_delete.h"
#include "browse/list_screen.h"
#include "browse/name_details.h"
#include "browse/name_details_fixture.h"
#include "list_fixture.h"

namespace vel {
namespace {

constexpr int kControlCodes[] = {3, 17, 19, 26, 28};

int Chimes(const ScriptedIo& io) {  // a chime is the three tones 1000, 2000 and 3000 Hz
  int n = 0;
  for (const auto& s : io.sounds) n += s.kind == SoundEvent::ToneKind && s.hz == 3000;
  return n;
}

TEST(ControlKeys, OnTheListASpeedSearchBelowEveryName) {
  for (int code : kControlCodes) {
    SCOPED_TRACE(code);
    test::ListFixture f;
    f.AddNames({"Adams, John", "Miller, Ann", "Nolan, Bob"});
    f.Keys({test::kDown, test::kDown, Key::Char(static_cast<uint8_t>(code)), test::kEsc});
    const ListResult r = f.Run();
    EXPECT_EQ(r.action, ListAction::Leave) << "only Esc ends the list";
    EXPECT_EQ(f.list().rememberedIndex, 2);
    EXPECT_EQ(f.ArrowRow(), 1);
    EXPECT_EQ(f.Clicks(), 1);
    EXPECT_EQ(f.Beeps(), 0);
  }
}

TEST(ControlKeys, ACharacterOutsideTheCodePageMeansNothingOnTheList) {
  test::ListFixture f;
  f.AddNames({"Adams, John", "Miller, Ann", "Nolan, Bob"});
  f.Keys({test::kDown, Key::NotInCodePage(), test::kEsc});
  EXPECT_EQ(f.Run().action, ListAction::Leave);
  EXPECT_EQ(f.list().rememberedIndex, 3) << "the highlight stays";
  EXPECT_TRUE(f.io().sounds.empty());
}

TEST(ControlKeys, InTheFormRefusedWithTheChime) {
  for (int code : kControlCodes) {
    SCOPED_TRACE(code);
    test::DataSetFixture f;
    const Key c = Key::Char(static_cast<uint8_t>(code));
    // first in an empty field, then in the middle of a typed one
    f.io().Type(c).Type("Ann").Type(Key::Char(keys::kEnter)).Type(Key::Char(keys::kEnter));
    f.io().Type("Ad").Type(c).Type("ams").Type(Key::Char(keys::kEnter)).Ext(keys::kF10);
    NameDetails(BrowseOf(f.app()), EditMode::Add, 0);
    EXPECT_TRUE(f.io().ScriptDone());
    EXPECT_EQ(f.NamePart(2).substr(0, 10), "Adams, Ann");
    EXPECT_EQ(Chimes(f.io()), 2);
    EXPECT_EQ(f.Bells(), 0);
  }
}

TEST(ControlKeys, InTheFormACharacterOutsideTheCodePageIsRefusedWithTheBeep) {
  test::DataSetFixture f;
  // "Łukasz Müller": the L with stroke refused, u-umlaut stored as 129
  f.io().Type(Key::NotInCodePage()).Type("ukasz").Type(Key::Char(keys::kEnter)).Type(Key::Char(keys::kEnter));
  f.io().Type("M\x81ller").Type(Key::Char(keys::kEnter)).Ext(keys::kF10);
  NameDetails(BrowseOf(f.app()), EditMode::Add, 0);
  EXPECT_EQ(f.FieldOnDisk(2, Field::FirstName), "ukasz" + std::string(15, ' '));
  EXPECT_EQ(f.FieldOnDisk(2, Field::LastName).substr(0, 7), "M\x81ller ");
  EXPECT_EQ(f.NamePart(2).substr(0, 13), "M\x81ller, ukasz");
  EXPECT_EQ(f.Bells(), 1);
}

TEST(ControlKeys, TheDeletionQuestionIsNotAnswered) {
  for (int code : kControlCodes) {
    for (char answer : {'Y', 'N'}) {
      SCOPED_TRACE(std::to_string(code) + " then " + answer);
      test::DataSetFixture f;
      f.AddContact("Ann", "Adams");
      const std::string keyFile = f.KeyFile();
      f.io().Type(Key::Char(static_cast<uint8_t>(code))).Type(std::string(1, answer));
      ConfirmDelete(BrowseOf(f.app()), 2);
      EXPECT_TRUE(f.io().ScriptDone());
      EXPECT_EQ(f.KeyFile() == keyFile, answer == 'N') << "only the answer decides";
      EXPECT_EQ(f.Bells(), 1) << "the alarm alone";
    }
  }
}

}  // namespace
}  // namespace vel
