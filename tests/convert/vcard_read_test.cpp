// vCard files of many writers, and what the contacts they hold become.
#include <gtest/gtest.h>

#include <map>

#include "contact_values.h"
#include "convert_fixture.h"
#include "input_error.h"
#include "vcard_read.h"
#include "vcard_write.h"

namespace vel::convert {
namespace {

using Expected = std::map<Field, std::string>;  // fields not named are blank

// The records an import makes of a file (U.S. phone format).
std::vector<ContactRecord> RecordsOf(const std::string& file, std::vector<std::string>& notices) {
  std::vector<ContactRecord> records;
  for (const InterchangeContact& c : ReadVCards(file)) {
    notices.insert(notices.end(), c.notices.begin(), c.notices.end());
    // The notices of the reading go in first and RecordFromContact is handed the same list for its
    // own, so the notices of one card stay together, in the order of the cards.
    records.push_back(RecordFromContact(c, 'Y', notices));
  }
  return records;
}

// Walks all the fields of the record, not only those the case names: text that lands in a field it
// should not is as much a failure as a value that is missing.
void ExpectRecord(const ContactRecord& r, const Expected& expected, const std::string& name) {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    auto it = expected.find(f);
    EXPECT_EQ(test::FieldText(r, f), it == expected.end() ? "" : it->second)
        << name << ", field " << kFieldNames[static_cast<size_t>(i)];
  }
}

struct Case {
  const char* name;
  std::string file;
  // One map for each card, in the order of the file. The texts are those the record stores, so
  // phone punctuation is already gone, long text is cut and letters are in the record's code page:
  // the UTF-8 bytes C3 BC of "Müller" are expected as the one byte 0x81.
  std::vector<Expected> records;
};

// Numbers take their places in three rounds: a field the card names, then a preferred number, then
// the order of the lines. With 555-111-1111 plain, 555-222-2222 preferred and 555-333-3333 marked
// Phone2, the last keeps Phone2, the preferred one gets Phone1 and the first finds no place. A
// U.S. number is stored as ten digits, a missing area code as three blanks ("   5550199"); others
// stay as written, cut to ten characters. Literals such as "\xDF" "e 1" are split because a hex
// escape would take the following "e" as another digit.
const Case kCases[] = {
    {"2.1 quoted-printable with a charset and soft line breaks",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;Dr.;\r\n"
     "TEL;WORK;VOICE:555-123-4567\r\n"
     "NOTE;QUOTED-PRINTABLE:first line=0D=0Asecond =\r\nline\r\n"
     "ADR;HOME;CHARSET=ISO-8859-1:;;Stra\xDF" "e 1;K\xF6ln;;50667;\r\n"
     "END:VCARD\r\n",
     {{{Field::LastName, "M\x81ller"}, {Field::FirstName, "J\x81rgen"}, {Field::Title, "Dr."},
       {Field::Phone1, "5551234567"}, {Field::Notes1, "first line"}, {Field::Notes2, "second line"},
       {Field::Street, "Stra\xE1" "e 1"}, {Field::City, "K\x94ln"}, {Field::Zip, "50667"}}}},
    {"3.0 folded lines, escapes and a ZIP+4 code",
     "BEGIN:VCARD\nVERSION:3.0\nN:Lovelace;Ada;;;\nFN:Ada Lovelace\n"
     "ADR;TYPE=home:PO Box 7;Suite 5;12 Long Road\\, East;Spring\n field;IL;62701-1234;USA\n"
     "NOTE:Met at the\n  conference\\nwrote \\\\ and \\;\nEND:VCARD\n",
     {{{Field::LastName, "Lovelace"}, {Field::FirstName, "Ada"}, {Field::Suite, "Suite 5, PO Box 7"},
       {Field::Street, "12 Long Road, East"}, {Field::City, "Springfield"}, {Field::State, "IL"},
       {Field::Zip, "627011234"}, {Field::Notes1, "Met at the conference"}, {Field::Notes2, "wrote \\ and ;"}}}},
    {"4.0 with a tel URI, quoted parameters and a group",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Grace Hopper\r\nN:Hopper;Grace;Brewster;;\r\n"
     "item1.TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-555-0100\r\n"
     "TEL;TYPE=home;PREF=1:tel:555-0199\r\nEND:VCARD\r\n",
     {{{Field::LastName, "Hopper"}, {Field::FirstName, "Grace Brewster"}, {Field::Phone1, "   5550199"},
       {Field::Phone2, "5555550100"}}}},
    {"no N: the whole name is split, and no VERSION line",
     "BEGIN:VCARD\nFN:Jean Paul Sartre\nTEL:0145 55 12\nEND:VCARD\n"
     "BEGIN:VCARD\nORG:Acme Widgets\nEND:VCARD\n",
     {{{Field::FirstName, "Jean Paul"}, {Field::LastName, "Sartre"}, {Field::Phone1, "0145 55 12"}},
      {{Field::LastName, "Acme Widgets"}}}},
    {"two cards in one file, in their order",
     "BEGIN:VCARD\nVERSION:3.0\nN:Zeta;Zoe;;;\nEND:VCARD\n\n"
     "BEGIN:VCARD\nVERSION:3.0\nN:Alpha;Al;;Mr.;\nTEL:(   ) 555-1234\nEND:VCARD\n",
     {{{Field::LastName, "Zeta"}, {Field::FirstName, "Zoe"}},
      {{Field::LastName, "Alpha"}, {Field::FirstName, "Al"}, {Field::Title, "Mr."}, {Field::Phone1, "   5551234"}}}},
    {"a TEL with letters is kept as written, cut to the field",
     "BEGIN:VCARD\nN:Florist;Flo;;;\nTEL:1-800-FLOWERS\nTEL:555 0100 ext 7\nTEL:555-0101\nEND:VCARD\n",
     {{{Field::LastName, "Florist"}, {Field::FirstName, "Flo"}, {Field::Phone1, "1-800-FLOW"},
       {Field::Phone2, "555 0100 e"}}}},
    {"a byte order mark before the first card, as on a CSV file",
     "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Marked;Mo;;;\r\nEND:VCARD\r\n",
     {{{Field::LastName, "Marked"}, {Field::FirstName, "Mo"}}}},
    {"numbers placed: the card's field first, then the preferred, then in their order",
     "BEGIN:VCARD\nN:Mix;Max;;;\nTEL:555-111-1111\nTEL;TYPE=PREF:555-222-2222\n"
     "TEL;X-VELLAMOR-FIELD=Phone2:555-333-3333\nEND:VCARD\n",
     {{{Field::LastName, "Mix"}, {Field::FirstName, "Max"}, {Field::Phone1, "5552222222"},
       {Field::Phone2, "5553333333"}}}},
    {"the parameters of numbers: the first field named, PREF in any case, an empty PREF none",
     "BEGIN:VCARD\nN:Pick;Pat;;;\nTEL;PREF=:555-111-1111\nTEL;type=work,pref:555-222-2222\n"
     "TEL;X-VELLAMOR-FIELD=phone1;X-VELLAMOR-FIELD=Phone2:555-333-3333\nEND:VCARD\n"
     "BEGIN:VCARD\nN:Pick;Two;;;\nTEL:555-444-4444\nTEL;Pref=1;PREF=:555-555-5555\nEND:VCARD\n",
     {{{Field::LastName, "Pick"}, {Field::FirstName, "Pat"}, {Field::Phone1, "5553333333"},
       {Field::Phone2, "5552222222"}},
      {{Field::LastName, "Pick"}, {Field::FirstName, "Two"}, {Field::Phone1, "5555555555"},
       {Field::Phone2, "5554444444"}}}},
    {"a lone second number stays the second",
     "BEGIN:VCARD\nN:Solo;Sam;;;\nTEL;TYPE=WORK;X-VELLAMOR-FIELD=Phone2:(555) 123-4567\nEND:VCARD\n",
     {{{Field::LastName, "Solo"}, {Field::FirstName, "Sam"}, {Field::Phone2, "5551234567"}}}},
};

TEST(VCardRead, TableOfInputs) {
  for (const Case& c : kCases) {
    // RecordsOf needs a list to fill, but this table compares records alone; the wording of
    // notices is checked in the next test.
    std::vector<std::string> notices;
    std::vector<ContactRecord> records = RecordsOf(c.file, notices);
    // Must stop the test when the counts differ, since the loop below uses one index for both
    // lists.
    ASSERT_EQ(records.size(), c.records.size()) << c.name;
    for (size_t i = 0; i < records.size(); ++i) ExpectRecord(records[i], c.records[i], c.name);
  }
}

// The card has more than a record can hold: an EMAIL, a third number where there are two phone
// fields, a country in the seventh part of the first ADR, and a second ADR. None of these makes
// the reading fail; each has to be named instead.
TEST(VCardRead, WhatHasNoFieldIsReported) {
  std::vector<std::string> notices;
  const std::string file =
      "BEGIN:VCARD\nN:Florist;Flo;;;\nEMAIL:flo@example.org\nTEL:1\nTEL:2\nTEL:3\n"
      "ADR:;;1 Road;Town;;;Utopia\nADR:;;2 Road;;;;\nEND:VCARD\n";
  std::vector<InterchangeContact> cards = ReadVCards(file);
  ASSERT_EQ(cards.size(), 1u);
  // leftOut holds the bare property name, without the address, while the notices below are whole
  // sentences that quote the value.
  EXPECT_EQ(cards[0].leftOut, std::vector<std::string>{"EMAIL"});
  // Joined into one text, so that neither the order of the notices nor the words around each
  // phrase matter, and a failure prints them all.
  std::string all;
  for (const std::string& n : cards[0].notices) all += n + "\n";
  EXPECT_NE(all.find("card 1 (line 1): TEL \"3\" left out"), std::string::npos) << all;
  EXPECT_NE(all.find("country \"Utopia\" left out"), std::string::npos) << all;
  EXPECT_NE(all.find("a further ADR left out"), std::string::npos) << all;
}

TEST(VCardRead, MalformedFilesNameTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"BEGIN:VCARD\nN:A;B\nno colon here\nEND:VCARD\n", "line 3: not a vCard content line"},
      {"BEGIN:VCARD\nN:A;B\n", "line 1: the card begun here has no END:VCARD"},
      {"N:A;B\n", "line 1: N outside a card"},
      {"BEGIN:VCARD\nEND:VCARD\nEND:VCARD\n", "line 3: END:VCARD without BEGIN:VCARD"},
      {"BEGIN:VCARD\nBEGIN:VCARD\nEND:VCARD\n", "line 2: BEGIN:VCARD inside the card begun at line 1"},
      {"just some text\n", "line 1: not a vCard content line"},
  };
  for (const auto& [file, message] : cases) {
    try {
      ReadVCards(file);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining inputs are still tried.
      ADD_FAILURE() << "accepted: " << file;
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(VCardWrite, FoldsLongLinesWithoutSplittingCharacters) {
  std::string out;
  // "NOTE:" and 69 letters fill 74 octets, so the two bytes of the first "ä" are octets 75 and 76.
  // A fold made by counting alone would cut between them; the line has to break one octet early.
  const std::string value = "NOTE:" + std::string(69, 'x') + "äöüäöü";  // crosses 75 octets mid-letter
  AppendFolded(out, value);
  size_t first = out.find("\r\n");
  ASSERT_NE(first, std::string::npos);
  // The offset of the first CR LF is the length of the first line in octets, its break not
  // counted.
  EXPECT_LE(first, 75u);
  EXPECT_EQ(out[first + 2], ' ');
  // In UTF-8 every byte after the first of a character has the form 10xxxxxx, which the mask 0xC0
  // reduces to 0x80. The index is first + 3, past CR, LF and the blank that marks the fold.
  EXPECT_NE(static_cast<unsigned char>(out[first + 3]) & 0xC0, 0x80) << "a continuation byte begins a line";
  // Unfolded, the line is the same again.
  std::vector<std::string> notices;
  // END:VCARD can follow directly because AppendFolded ends the line with its own break.
  std::vector<InterchangeContact> back = ReadVCards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
  ASSERT_EQ(back.size(), 1u);
  // The contact still holds the note in UTF-8 and at its full 81 bytes; substr(5) takes "NOTE:"
  // off the expected text.
  EXPECT_EQ(back[0][Field::Notes1], value.substr(5));
}

}  // namespace
}  // namespace vel::convert
