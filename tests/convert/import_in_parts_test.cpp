// An import of a file large enough to be read in parts at once: every
// contact keeps what is its own (its extras, its UID), and the notices come
// in the order of the cards, as a reading from the top says them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_fixture.h"
#include "vcard_read.h"
#include "vcard_read_parts.h"

namespace vel {
namespace {

using test::TempDir;

constexpr int kCards = 400;

// Card i: a padded note, so that the file is large; every few a third
// number (a notice), an EMAIL (kept beside the record) or a UID.
std::string Card(int i) {
  const std::string n = std::to_string(i);
  std::string c = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family" + n + ";Given;;;\r\nTEL:555-0100\r\n";
  c += "NOTE:" + std::string(300, 'n') + "\r\n";
  if (i % 3 == 0) c += "TEL:1\r\nTEL:2\r\n";
  if (i % 4 == 1) c += "EMAIL:person" + n + "@example.org\r\n";
  if (i % 9 == 5) c += "UID:urn:uuid:card-" + n + "\r\n";
  return c + "END:VCARD\r\n";
}

// The exported card of the contact whose family name is Family<i>.
std::string ExportedCard(const std::string& file, int i) {
  const size_t at = file.find("N:Family" + std::to_string(i) + ";");
  if (at == std::string::npos) return {};
  const size_t begin = file.rfind("BEGIN:VCARD", at), end = file.find("END:VCARD", at);
  return file.substr(begin, end - begin);
}

TEST(ImportInParts, EachContactKeepsItsOwnAndTheNoticesKeepTheCardsOrder) {
  std::string file;
  for (int i = 0; i < kCards; ++i) file += Card(i);
  ASSERT_GT(convert::CardsPartsOf(file, 4).size(), 1u);
  TempDir home;
  test::WriteBytes(home / "in.vcf", file);
  const convert::Outcome in = test::RunIn(home, {"import", home / "in.vcf"});
  ASSERT_EQ(in.status, 0) << test::MessagesOf(in);
  EXPECT_EQ(in.messages.back(), std::to_string(kCards) + " contacts added to VELLAMOR.DAT");
  EXPECT_TRUE(test::AnyMessageHas(in, "EMAIL (100 contacts)")) << test::MessagesOf(in);

  // The notices, in order, are those a reading from the top gives.
  std::vector<std::string> notices;
  for (const convert::InterchangeContact& c : convert::ReadVCards(file))
    notices.insert(notices.end(), c.notices.begin(), c.notices.end());
  ASSERT_FALSE(notices.empty());
  std::vector<std::string> said;
  for (const std::string& m : in.messages)
    if (m.find("left out") != std::string::npos && m.starts_with("card ")) said.push_back(m);
  EXPECT_EQ(said, notices);

  const convert::Outcome out = test::RunIn(home, {"export", "--format", "vcard"});
  ASSERT_EQ(out.status, 0) << test::MessagesOf(out);
  for (int i = 0; i < kCards; ++i) {
    const std::string card = ExportedCard(out.output, i);
    ASSERT_FALSE(card.empty()) << "card " << i;
    const bool email = card.find("EMAIL:person" + std::to_string(i) + "@example.org") != std::string::npos;
    EXPECT_EQ(email, i % 4 == 1) << card;
    const bool uid = card.find("UID:urn:uuid:card-" + std::to_string(i) + "\r\n") != std::string::npos;
    EXPECT_EQ(uid, i % 9 == 5) << card;
  }
}

}  // namespace
}  // namespace vel
