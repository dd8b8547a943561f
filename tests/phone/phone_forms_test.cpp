/*
 * Checks the conversions between the forms of a telephone number by tables of input and expected
 * text. A stored value becomes editor text, editor text is brought to the full template with dots
 * for open places, and edited text is reduced to the stored form again. Further tests cover the
 * validity of stored forms, the texts for reports, form and list, and the switch byte that chooses
 * between U.S. and European handling.
 */
#include "phone/phone_forms.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Three leading blanks say that there is no area code and stay blanks, while seven digits alone
// leave the area code open as dots.
TEST(PhoneForms, EditorTextFromAStoredValue) {
  const Pairs cases = {
      {"2175551234", "(217) 555-1234"},
      {"   5551234", "(   ) 555-1234"},
      {"5551234", "(...) 555-1234"},
      {"217       ", "(217) ...-...."},
      {"2 1 7", "(2 1 7) ...-...."},  // three characters once the blanks are gone
      {"", ""},
      {"555-1234", "555-1234"},  // anything else is handed on as it is
      {"21", "21"},
  };
  for (const auto& [stored, text] : cases) EXPECT_EQ(PhoneTextFromStored(stored), text) << stored;
}

// Text that fits no known form gives the empty template. That includes "(2 1 7) ...-....", which
// PhoneTextFromStored makes from "2 1 7".
TEST(PhoneForms, TelephoneEditorNormalisesToTheFullTemplate) {
  const Pairs cases = {
      {"217", "(217) ...-...."},
      {"5551234", "(...) 555-1234"},
      {"555-1234", "(...) 555-1234"},
      {"2175551234", "(217) 555-1234"},
      {"(217) 555-1234", "(217) 555-1234"},
      {"", "(...) ...-...."},
      {"12345", "(...) ...-...."},
      {"(2 1 7) ...-....", "(...) ...-...."},
  };
  for (const auto& [given, text] : cases) {
    EXPECT_EQ(NormalisedPhoneText(given), text) << given;
    EXPECT_EQ(NormalisedPhoneText(given).size(), size_t(kPhoneTemplateWidth));
  }
}

// Brackets, dashes and blanks are dropped, and when seven characters remain three blanks go in
// front: "555-1234" becomes 5551234 and then "   5551234".
TEST(PhoneForms, StoredFormOfAnEditedNumber) {
  const Pairs cases = {
      {"(217) 555-1234", "2175551234"},
      {"(   ) 555-1234", "   5551234"},
      {"555-1234", "   5551234"},
      {"(217)    -    ", "217"},
      {"              ", ""},
      {"() -", ""},
      {"(0)89-1.23", "   0891.23"},  // dots stay, and seven characters remain
  };
  for (const auto& [edited, stored] : cases) EXPECT_EQ(StoredPhoneForm(edited), stored) << edited;
}

// The area code must be whole or blank, and the seven digits whole or absent; "2 15551234" fails
// for its gap and "215551234" for having nine digits.
TEST(PhoneForms, ValidUsStoredForms) {
  const std::pair<std::string, bool> cases[] = {
      {"2175551234", true},  {"   5551234", true},  {"217       ", true}, {"217", true},
      {"          ", true},  {"", true},            {"215551234", false}, {"2 15551234", false},
      {"21755512a4", false}, {" 175551234", false}, {"   555123 ", false}, {"21  551234", false},
  };
  for (const auto& [stored, valid] : cases) EXPECT_EQ(IsUsStoredPhone(stored), valid) << '"' << stored << '"';
}

// Only the lengths seven and ten are punctuated here, so 217 stays bare, although FormPhoneText
// puts it into the template.
TEST(PhoneForms, FormatPhoneForTheReports) {
  const Pairs cases = {
      {"   5551234", "(   ) 555-1234"},
      {"5551234", "(   ) 555-1234"},
      {"2175551234", "(217) 555-1234"},
      {"217", "217"},
      {"", ""},
      {"089 1234567", "089 1234567"},
  };
  for (const auto& [number, shown] : cases) EXPECT_EQ(FormatPhone(number), shown) << number;
}

TEST(PhoneForms, TheSwitchIsReadTwoWays) {
  // Editing is European for 'N' alone, showing is U.S. for 'Y' alone. A zero byte therefore edits
  // as U.S. and shows as European, and the two functions cannot be merged.
  const std::tuple<char, bool, bool> cases[] = {
      {'Y', true, true}, {'N', false, false}, {'y', true, false}, {'\0', true, false}, {'X', true, false},
  };
  for (const auto& [byte, edits, shows] : cases) {
    EXPECT_EQ(EditsUsPhones(byte), edits) << int(byte);
    EXPECT_EQ(ShowsUsPhones(byte), shows) << int(byte);
  }
}

TEST(PhoneForms, DisplayFormsOfTheFormAndTheList) {
  EXPECT_EQ(FormPhoneText("2175551234", 'Y'), "(217) 555-1234");
  EXPECT_EQ(FormPhoneText("   5551234", 'Y'), "(   ) 555-1234");
  EXPECT_EQ(FormPhoneText("217", 'Y'), "(217)    -    ");
  EXPECT_EQ(FormPhoneText("089 123", 'N'), "089 123       ");
  EXPECT_EQ(FormPhoneText("2175551234", '\0'), "2175551234    ");  // shown as European
  // In the list a U.S. number has two blanks before its 14 characters, a European one four blanks
  // before a field of 10.
  EXPECT_EQ(ListPhoneText("2175551234", 'Y'), "  (217) 555-1234");
  EXPECT_EQ(ListPhoneText("089 123", 'N'), "    089 123   ");
  EXPECT_EQ(ListPhoneText("2175551234", 'X'), "    2175551234");
}

}  // namespace
}  // namespace vel
