// An import of a file large enough to be read in parts at once: every
// contact keeps what is its own (its extras, its UID), and the notices come
// in the order of the cards, as a reading from the top says them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_fixture.h"
#include "store/contact_extras.h"
#include "store/contact_uid.h"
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

  // Again, each card with a UID (an update) followed by a new one: the
  // adds move up past the updates, and what was made of each on its
  // thread moves with it.
  std::string again;
  int updates = 0;
  for (int i = 5; i < kCards; i += 9, ++updates) {
    const std::string n = std::to_string(kCards + i);
    again += Card(i) + "BEGIN:VCARD\r\nN:Family" + n + ";New;;;\r\nNOTE:" + std::string(300, 'm') +
             "\r\nEMAIL:new" + n + "@example.org\r\nEND:VCARD\r\n";
  }
  ASSERT_GT(convert::CardsPartsOf(again, 4).size(), 1u);
  test::WriteBytes(home / "again.vcf", again);
  const convert::Outcome in2 = test::RunIn(home, {"import", home / "again.vcf"});
  ASSERT_EQ(in2.status, 0) << test::MessagesOf(in2);
  EXPECT_EQ(in2.messages.back(), std::to_string(updates) + " contacts added to VELLAMOR.DAT, " +
                                     std::to_string(updates) + " updated");
  // Each key entry names its own record, and each extras entry holds its
  // record's fingerprint.
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    const ExtrasFile extras = LoadExtras(ExtrasFileNameOf(ds));
    ASSERT_EQ(test::ContactCount(ds.keys), kCards + updates);
    for (int k = 2; k < kCards + updates + 2; ++k) {
      ReadRecord(ds, RecordNumberOf(ds.keys, k));
      std::string name(kNamePartWidth, ' ');
      PutPadded(name.data(), kNamePartWidth, BuildNamePart(ds.record));
      EXPECT_EQ(ds.keys.NamePart(k), name) << "entry " << k;
    }
    for (const ContactExtras& e : extras.entries) {
      if (e.record == 0) continue;
      ReadRecord(ds, e.record);
      EXPECT_EQ(e.fingerprint, RecordFingerprint(ds.record)) << "record " << e.record;
      EXPECT_EQ(e.namePart, BuildNamePart(ds.record)) << "record " << e.record;
    }
  }
  const convert::Outcome out2 = test::RunIn(home, {"export", "--format", "vcard"});
  ASSERT_EQ(out2.status, 0) << test::MessagesOf(out2);
  EXPECT_FALSE(test::AnyMessageHas(out2, "another program")) << test::MessagesOf(out2);
  for (int i = 5; i < kCards; i += 9) {
    const std::string n = std::to_string(kCards + i);
    const std::string card = ExportedCard(out2.output, kCards + i);
    EXPECT_NE(card.find("EMAIL:new" + n + "@example.org"), std::string::npos) << card;
    EXPECT_NE(ExportedCard(out2.output, i).find("UID:urn:uuid:card-" + std::to_string(i) + "\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace vel
