// A large vCard file read in parts at once: the same cards, numbers, lines
// and notices as a reading from the top, or a "no" that sends the file to
// be read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_fixture.h"
#include "input_error.h"
#include "vcard_read.h"
#include "vcard_read_parts.h"

namespace vel::convert {
namespace {

// Everything a reading makes of a card, as one text.
std::string Described(const InterchangeContact& c) {
  std::string d = c.where + "|" + c.fullName + "|" + c.organisation + "|" + c.uid + "|";
  for (const std::string& f : c.fields) d += f + ";";
  for (const std::string& n : c.notices) d += "\n notice " + n;
  for (const std::string& n : c.leftOut) d += "\n left out " + n;
  for (const CardLine& l : c.cardLines) d += "\n line " + l.text;
  return d + (c.moreLeftOut ? "\n more" : "");
}

std::vector<std::string> ReadWhole(const std::string& file) {
  std::vector<std::string> cards;
  ReadVCardsEach(file, [&](InterchangeContact& c) { cards.push_back(Described(c)); });
  return cards;
}

// The cards of the parts in order, or nothing when the parts said no.
bool ReadInParts(const std::vector<CardsPart>& parts, std::vector<std::string>& cards) {
  std::vector<std::vector<std::string>> of(parts.size());
  if (!ReadVCardsParts(parts, [&](size_t k, InterchangeContact& c) { of[k].push_back(Described(c)); })) return false;
  for (const auto& part : of) cards.insert(cards.end(), part.begin(), part.end());
  return true;
}

// Card i of a file of many: every few has a third number or an EMAIL (a
// notice, a name left out), a fold, a quoted-printable note or a UID.
std::string CardNumber(int i, const std::string& eol) {
  std::string c = "BEGIN:VCARD" + eol + "VERSION:3.0" + eol + "N:Family" + std::to_string(i) + ";Given;;;" + eol;
  c += "TEL:555-01" + std::to_string(i % 100) + eol;
  if (i % 3 == 0) c += "TEL:1" + eol + "TEL:2" + eol;
  if (i % 4 == 1) c += "EMAIL:person" + std::to_string(i) + "@example.org" + eol;
  if (i % 5 == 2) c += "NOTE:a long note fol" + eol + " ded in two" + eol;
  if (i % 7 == 3) c += "NOTE;ENCODING=QUOTED-PRINTABLE:soft=" + eol + "break" + eol;
  if (i % 11 == 4) c += "UID:urn:uuid:card-" + std::to_string(i) + eol;
  return c + "END:VCARD" + eol;
}

std::string ManyCards(int n, const std::string& eol, const std::string& between = "") {
  std::string file;
  for (int i = 0; i < n; ++i) file += CardNumber(i, eol) + between;
  return file;
}

TEST(VCardReadParts, PartsGiveTheCardsAReadingFromTheTopGives) {
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"line feeds", ManyCards(300, "\n")},
      {"CR LF", ManyCards(300, "\r\n")},
      {"blank lines between the cards", ManyCards(300, "\r\n", "\r\n\r\n")},
      {"a byte order mark first", "\xEF\xBB\xBF" + ManyCards(300, "\n")},
  };
  for (const Case& c : cases) {
    const std::vector<CardsPart> parts = CardsPartsOf(c.file, 4);
    ASSERT_EQ(parts.size(), 4u) << c.name;
    std::string joined;
    for (const CardsPart& p : parts) joined += p.text;
    EXPECT_EQ(joined, std::string(WithoutByteOrderMark(c.file))) << c.name;
    for (size_t k = 1; k < parts.size(); ++k) EXPECT_TRUE(parts[k].text.starts_with("BEGIN:VCARD")) << c.name;
    std::vector<std::string> cards;
    ASSERT_TRUE(ReadInParts(parts, cards)) << c.name;
    EXPECT_EQ(cards, ReadWhole(c.file)) << c.name;
  }
}

TEST(VCardReadParts, AFileWithNoPlaceToCutIsOnePart) {
  const std::string oneCard = "BEGIN:VCARD\nN:Only;One;;;\n" + std::string(40000, 'X') + ":y\nEND:VCARD\n";
  const std::string lowerCase = "begin:vcard\nn:a;b;;;\nend:vcard\nbegin:vcard\nn:c;d;;;\nend:vcard\n";
  for (const std::string& file : {oneCard, lowerCase}) {
    const std::vector<CardsPart> parts = CardsPartsOf(file, 4);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].text, file);
  }
  EXPECT_EQ(CardsPartsOf(ManyCards(50, "\n"), 1).size(), 1u);
}

// Where a part cannot be read as the whole file would be read there, the
// parts say no; the file read whole then says the error it has.
TEST(VCardReadParts, WhatThePartsCannotReadAlikeIsLeftToTheWholeReading) {
  const std::string good = ManyCards(300, "\n");
  const size_t last = good.rfind("BEGIN:VCARD");
  const std::vector<CardsPart> goodParts = CardsPartsOf(good, 4);
  const size_t cut = static_cast<size_t>(goodParts[2].text.data() - good.data());
  const size_t endBeforeCut = good.rfind("END:VCARD", cut);
  struct Case {
    const char* name;
    std::string file;
    const char* error;  // of the whole reading; none when it reads
  };
  const Case cases[] = {
      {"a malformed line in the last part", good.substr(0, last) + "no colon\n" + good.substr(last),
       "not a vCard content line"},
      {"a card without its end before a cut",
       good.substr(0, endBeforeCut) + "NOTE:x\n" + good.substr(endBeforeCut + 10), "BEGIN:VCARD inside the card"},
      {"a lone CR early on: its lines are counted otherwise", "BEGIN:VCARD\rN:Cr;Lone;;;\rEND:VCARD\n" + good,
       nullptr},
      {"the end of a card joined to a soft line break before a cut",
       good.substr(0, endBeforeCut) + "NOTE;QUOTED-PRINTABLE:joined=\n" + good.substr(endBeforeCut),
       "BEGIN:VCARD inside the card"},
  };
  for (const Case& c : cases) {
    const std::vector<CardsPart> parts = CardsPartsOf(c.file, 4);
    ASSERT_GT(parts.size(), 1u) << c.name;
    std::vector<std::string> cards;
    EXPECT_FALSE(ReadInParts(parts, cards)) << c.name;
    if (c.error == nullptr) {
      EXPECT_EQ(ReadWhole(c.file).size(), 301u) << c.name;
      continue;
    }
    try {
      ReadWhole(c.file);
      ADD_FAILURE() << c.name << ": read";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace vel::convert
