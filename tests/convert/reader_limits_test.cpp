// Files made to blow the readers up: refused whole, with a message naming
// the limit, or read without holding what has no field here.
#include <gtest/gtest.h>

#include <functional>

#include "csv.h"
#include "input_error.h"
#include "reader_limits.h"
#include "vcard_read.h"

namespace vel::convert {
namespace {

std::string Repeated(const std::string& piece, size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (size_t i = 0; i < n; ++i) out += piece;
  return out;
}

std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const InputError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ReaderLimits, FilesBeyondALimitAreRefusedWithTheLimitNamed) {
  const std::string card = "BEGIN:VCARD\nFN:x\nEND:VCARD\n";
  const std::pair<std::string, std::string> csv[] = {
      {"LastName\n" + Repeated("a\n", kMostContacts + 1), "more than 10000 contacts in one file"},
      {Repeated("x,", kMostColumns) + "LastName\n", "line 1: the header row has more than 1000 columns"},
  };
  for (const auto& [file, message] : csv)
    EXPECT_NE(ErrorOf([&] { ReadCsvContacts(file); }).find(message), std::string::npos) << message;
  const std::pair<std::string, std::string> vcard[] = {
      {Repeated(card, kMostContacts + 1), "more than 10000 contacts in one file"},
      {"BEGIN:VCARD\nFN:x\nX" + Repeated(";a", kMostParameters + 1) + ":v\nEND:VCARD\n",
       "line 3: more than 100 parameters"},
  };
  for (const auto& [file, message] : vcard)
    EXPECT_NE(ErrorOf([&] { ReadVCards(file); }).find(message), std::string::npos) << message;
  // At the limits themselves the files are read.
  EXPECT_EQ(ReadCsvContacts("LastName\n" + Repeated("a\n", kMostContacts)).size(), kMostContacts);
  EXPECT_EQ(ReadVCards(Repeated(card, kMostContacts)).size(), kMostContacts);
}

TEST(ReaderLimits, WhatHasNoFieldIsNotHeld) {
  // A row of a million fields beyond the header's columns, an N of a
  // million ";": the fields that count are read, the rest is noted once.
  const std::vector<InterchangeContact> rows = ReadCsvContacts("LastName,FirstName\nAda,Lovelace" + std::string(1000000, ',') + "x\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][Field::LastName], "Ada");
  EXPECT_EQ(rows[0].notices, std::vector<std::string>{"row 2 (line 2): a field beyond the header's columns left out"});
  const std::vector<InterchangeContact> cards =
      ReadVCards("BEGIN:VCARD\nN:Lovelace;Ada;;Lady;" + std::string(1000000, ';') + "\nEND:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0][Field::LastName], "Lovelace");
  EXPECT_EQ(cards[0][Field::Title], "Lady");
  // Thousands of notes and left-out names on one card: a bounded few, and
  // a word that there were more; long names and values quoted short.
  std::string many = "BEGIN:VCARD\nFN:x\n";
  for (int i = 0; i < 5000; ++i) many += "X-" + std::to_string(i) + ":v\nTEL:" + std::to_string(i) + "\n";
  many += "X-" + std::string(1000, 'L') + ":v\nEND:VCARD\n";
  const InterchangeContact c = ReadVCards(many).at(0);
  EXPECT_EQ(c.leftOut.size(), kMostLeftOut);
  EXPECT_TRUE(c.moreLeftOut);
  ASSERT_EQ(c.notices.size(), kMostNotices + 1);
  EXPECT_EQ(c.notices.back(), "card 1 (line 1): further notes on this contact left unsaid");
  EXPECT_EQ(Quoted(std::string(1000, 'v')), "\"" + std::string(kLongestQuoted, 'v') + "...\"");
  EXPECT_EQ(Quoted(std::string(59, 'v') + "\xC3\xBC" "tail"), "\"" + std::string(59, 'v') + "...\"")
      << "never cut inside a character";
}

}  // namespace
}  // namespace vel::convert
