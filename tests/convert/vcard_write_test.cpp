// The card an export writes for a contact without card details: its lines
// made straight on the end of the output, against the same card put
// together line by line from PlainCardLine and AppendFolded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_page_text.h"
#include "contact_values.h"
#include "vcard_write.h"

namespace vel::convert {
namespace {

// The card as the line functions give it, one line at a time.
std::string CardLineByLine(const FieldTexts& f, std::string_view uid) {
  std::string card;
  AppendCardStart(card, uid);
  std::string line;
  for (CardRole role : {CardRole::Name, CardRole::FullName, CardRole::Address, CardRole::Phone1, CardRole::Phone2,
                        CardRole::Note})
    if (PlainCardLine(role, f, line)) AppendFolded(card, line);
  return card + "END:VCARD\r\n";
}

FieldTexts Fields(std::vector<std::pair<Field, std::string>> given) {
  FieldTexts f;
  for (auto& [field, text] : given) f[static_cast<size_t>(field)] = std::move(text);
  return f;
}

TEST(VCardWrite, ACardMadeInPlaceIsTheCardMadeLineByLine) {
  const std::string uid = "10e7389f-28e4-490f-8971-4d70082acfcb";
  const std::string commas(40, ',');  // every byte escaped, in every field at once
  const std::vector<FieldTexts> contacts = {
      Fields({}),
      Fields({{Field::LastName, "M\xC3\xBCller"}, {Field::FirstName, "J\xC3\xBCrgen"}, {Field::Title, "Dr."}}),
      Fields({{Field::LastName, ",Smith;"}, {Field::FirstName, "\\Ann\n"}, {Field::Notes1, "a,b;c\\d"},
              {Field::Notes2, ";;"}}),
      Fields({{Field::LastName, std::string("Nul\0,byte", 9)}, {Field::Street, std::string("\0;", 2)}}),
      Fields({{Field::Phone2, "+49 30 1"}}),  // a lone second number says which it is
      Fields({{Field::Phone1, "(555) 001-0001"}, {Field::Phone2, "+49 30 1"}, {Field::Zip, "62701-0001"}}),
      Fields({{Field::Street, std::string(40, 'x')}, {Field::Suite, std::string(40, 'y')},
              {Field::City, std::string(20, '\xC3') + std::string(20, 'z')}, {Field::Notes1, std::string(40, 'n')},
              {Field::Notes2, std::string(40, 'm')}}),  // lines folded, one cut inside no character
      Fields({{Field::FirstName, commas}, {Field::LastName, commas}, {Field::Title, ",,,"}, {Field::Street, commas},
              {Field::Suite, commas}, {Field::City, commas}, {Field::State, ",,"}, {Field::Zip, commas},
              {Field::Phone1, commas}, {Field::Phone2, commas}, {Field::Notes1, commas}, {Field::Notes2, commas}}),
  };
  for (const std::string& id : {uid, std::string("odd;uid,") + std::string(80, 'u')}) {
    std::string all = "text before: ";
    std::string expected = all;
    for (const FieldTexts& f : contacts) {
      AppendVCard(all, f, id);
      expected += CardLineByLine(f, id);
      EXPECT_EQ(VCardOf(f, id), CardLineByLine(f, id)) << f[1];
    }
    EXPECT_EQ(all, expected);
  }
  // The escapes themselves, as a reader undoes them.
  const std::string card = VCardOf(contacts[2], uid);
  EXPECT_NE(card.find("\r\nN:\\,Smith\\;;\\\\Ann\\n;;;\r\n"), std::string::npos) << card;
  EXPECT_NE(card.find("\r\nNOTE:a\\,b\\;c\\\\d\\n\\;\\;\r\n"), std::string::npos) << card;
  const std::string nul = VCardOf(contacts[3], uid);
  EXPECT_NE(nul.find(std::string("\r\nN:Nul\0\\,byte;;;;\r\n", 20)), std::string::npos) << nul;
  EXPECT_NE(nul.find(std::string("\r\nADR:;;\0\\;;;;;\r\n", 17)), std::string::npos) << nul;
}

// A field's text ends where its padding begins: blanks and 0x00 bytes (a
// record never written) in any mix, however long; blanks and 0x00 bytes
// inside the text stay.
TEST(VCardWrite, AFieldEndsBeforeItsBlanksAndZeroBytes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(40, ' '), ""},
      {std::string(40, '\0'), ""},
      {"Long Road" + std::string(31, ' '), "Long Road"},
      {"Long Road" + std::string("\0 \0\0 \0 \0 \0\0  \0", 15) + std::string(16, ' '), "Long Road"},
      {std::string("a \0 b", 5) + std::string(35, '\0'), std::string("a \0 b", 5)},
      {"@@@@@@@@" + std::string(32, ' '), "@@@@@@@@"},  // 0x40 is no blank, though 0x20 set on it is not one either
      {std::string(39, 'x') + "!", std::string(39, 'x') + "!"},
      {std::string(39, 'x') + " ", std::string(39, 'x')},
      {std::string(32, ' ') + "\x01" + std::string(7, ' '), std::string(32, ' ') + "\x01"},
  };
  for (const auto& [stored, kept] : cases) {
    ContactRecord r;
    r.bytes.fill('\0');
    std::copy(stored.begin(), stored.end(), r.bytes.begin() + PlaceOf(Field::Street).offset);
    EXPECT_EQ(ExportedFields(r)[static_cast<size_t>(Field::Street)], FromCodePage(kept)) << kept.size();
  }
}

}  // namespace
}  // namespace vel::convert
