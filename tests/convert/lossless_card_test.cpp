// A card the record cannot hold whole comes back whole: every property and
// parameter the program did not change, in its own UTF-8; an import of a card
// whose UID is there updates its contact; the data and key files never see
// any of it.
#include <gtest/gtest.h>

#include "card_details.h"
#include "contact_values.h"
#include "convert_fixture.h"
#include "store/contact_extras.h"
#include "vcard_read.h"
#include "vcard_write.h"

namespace vel {
namespace {

using test::TempDir;

const std::vector<std::string> kCardLines = {
    "BEGIN:VCARD",
    "VERSION:3.0",
    "UID:c0ffee00-1111-4222-8333-444455556666",
    "N:Wójcik;Łukasz;;Dr.;",
    "FN:Dr. Łukasz Wójcik",
    "ORG:Acme Sp. z o.o.;Research",
    "EMAIL;TYPE=INTERNET,WORK:lukasz@example.org",
    "item1.EMAIL;TYPE=HOME:lw@example.net",
    "TEL;TYPE=CELL:+48 601 234 567",
    "TEL;TYPE=WORK,VOICE:+48 22 123 45 67",
    "TEL;TYPE=HOME:+48 22 765 43 21",
    "ADR;TYPE=WORK:;Floor 3;ul. Długa 5;Warszawa;;00-238;Poland",
    "BDAY:1980-02-29",
    "NOTE:A note far longer than the forty characters a line of notes holds\\, wi"
    "th a comma\\nand a second line that is also longer than forty characters\\nand a third",
    "X-SOCIAL;TYPE=mastodon:@lukasz@example.social",
    "END:VCARD",
};

std::string CardText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The content lines of an exported file, folds undone.
std::vector<std::string> Unfolded(const std::string& file) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find("\r\n", at);
    std::string line = file.substr(at, end - at);
    at = end + 2;
    if (!line.empty() && line[0] == ' ') {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

void ChangeStreet(const TempDir& home, const std::string& street) {
  DataSet ds;
  test::OpenDefault(ds, home);
  const int slot = 2, record = RecordNumberOf(ds.keys, slot);
  ASSERT_TRUE(ReadRecord(ds, record));
  SetField(ds.record, Field::Street, street);
  ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
}

// The import knows which fields the record holds as the card gave them
// and skips their look at the record: what it keeps for each card is what
// the full look keeps, for plain cards and for those with a trailing blank,
// a field cut to its width, letters code page 437 lacks, a number and a
// postal code in other forms.
TEST(LosslessCard, FieldsHeldAsGivenNeedNoLookAtTheRecord) {
  const std::string cards =
      CardText(kCardLines) +
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\nTEL;TYPE=HOME,VOICE:(555) 123-4567\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith ;Ann;;;\r\nFN:Ann Smith\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Bo;;;\r\nFN:Bo Jones\r\nNOTE:two blanks after  \r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Cy;;;\r\nFN:Cy Lee\r\n"
      "ADR:;;A street name far longer than the forty columns of the field;Town;ST;12345-6789;\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Park;Di;;;\r\nFN:Di Park\r\nTEL;TYPE=HOME,VOICE:555.123.4567\r\nEND:VCARD\r\n"
      // Letters of code page 437 and others: as they are, joined, stood in
      // for, shown by a byte that stands for another letter, or after a tab.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller;J\xC3\xBCrgen \xC3\xA9\xC3\xB1;;\xC3\x85;\r\nFN:\xC3\x85 J\xC3\xBCrgen \xC3\xA9\xC3\xB1 M\xC3\xBCller\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Gru\xCC\x88n;Zo\xC3\xAB ;;;\r\nFN:Zo\xC3\xAB Gru\xCC\x88n\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xC5\x81uk;\xCE\xB2\xCE\xBC\xC3\x9F;;\tDr;\r\nFN:x\r\nEND:VCARD\r\n"
      // Numbers and postal codes as they are shown, and nearly so.
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Al;;;\r\nFN:Al Ng\r\nADR:;;;;;62701-1234;\r\n"
      "TEL;TYPE=HOME,VOICE:(   ) 555-1234\r\nTEL;TYPE=WORK,VOICE:(217)\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Bo;;;\r\nFN:Bo Ng\r\nADR:;;;;;62701 1234;\r\n"
      "TEL;TYPE=HOME,VOICE: (555) 123-4567\r\nTEL;TYPE=WORK,VOICE:(555)123-4567\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Cy;;;\r\nFN:Cy Ng\r\nADR:;;;;; 62701-1234;\r\n"
      "TEL;TYPE=HOME,VOICE:(555) 123-4567 \r\nTEL;TYPE=WORK,VOICE:(5a5) 123-4567\r\nEND:VCARD\r\n";
  std::vector<std::string> notices;
  int kept = 0;
  for (const convert::InterchangeContact& c : convert::ReadVCards(cards)) {
    convert::FieldTexts used;
    convert::FieldsAsGiven asGiven;
    const ContactRecord r = convert::RecordFromContact(c, 'Y', notices, &used, &asGiven);
    EXPECT_EQ(convert::ExportsAs(r, used, &asGiven), convert::ExportsAs(r, used)) << c.where;
    const convert::CardDetails fast = convert::DetailsOfCard(c, used, r, &asGiven);
    EXPECT_EQ(convert::DetailLines(fast), convert::DetailLines(convert::DetailsOfCard(c, used, r))) << c.where;
    kept += fast.hasFields ? 1 : 0;
  }
  EXPECT_EQ(kept, 9);  // all but the plain cards (of letters code page 437 has, of numbers as shown)
}

TEST(LosslessCard, EveryPropertyComesBackButTheStreetChangedInTheProgram) {
  TempDir home;
  home.Write("card.vcf", CardText(kCardLines));
  convert::Outcome in = test::RunIn(home, {"import", home / "card.vcf"});
  ASSERT_EQ(in.status, 0) << test::MessagesOf(in);
  EXPECT_EQ(test::RunIn(home, {"list", "--fields", "FirstName,LastName,Street,Phone1,Notes1"}).output,
            "Lukasz\tWójcik\tul. Dluga 5\t+48 601 23\tA note far longer than the forty charact\n");

  // Exported untouched: the card as it came.
  convert::Outcome same = test::RunIn(home, {"export", "--format", "vcard"});
  EXPECT_EQ(Unfolded(same.output), kCardLines);

  ChangeStreet(home, "ul. Krotka 7");
  convert::Outcome out = test::RunIn(home, {"export", "--format", "vcard"});
  ASSERT_EQ(out.status, 0) << test::MessagesOf(out);
  std::vector<std::string> expected = kCardLines;
  expected[11] = "ADR;TYPE=WORK:;Floor 3;ul. Krotka 7;Warszawa;;00-238;Poland";
  EXPECT_EQ(Unfolded(out.output), expected);
  for (size_t at = 0; (at = out.output.find("\r\n", at)) != std::string::npos; at += 2) {
    const size_t start = out.output.rfind("\r\n", at - 1);
    EXPECT_LE(at - (start == std::string::npos ? 0 : start + 2), 75u) << "lines are folded at 75 octets";
  }
}

// The same file twice, then with a changed note: one contact, updated.
TEST(LosslessCard, ACardWhoseUidIsThereUpdatesItsContact) {
  TempDir home;
  home.Write("card.vcf", CardText(kCardLines));
  ASSERT_EQ(test::RunIn(home, {"import", home / "card.vcf"}).status, 0);
  convert::Outcome again = test::RunIn(home, {"import", home / "card.vcf"});
  EXPECT_EQ(again.messages.back(), "0 contacts added to VELLAMOR.DAT, 1 updated") << test::MessagesOf(again);
  std::vector<std::string> changed = kCardLines;
  changed[13] = "NOTE:short now";
  home.Write("card.vcf", CardText(changed));
  test::RunIn(home, {"import", home / "card.vcf"});
  EXPECT_EQ(test::RunIn(home, {"list", "--fields", "LastName,Notes1"}).output, "Wójcik\tshort now\n");
  EXPECT_EQ(Unfolded(test::RunIn(home, {"export", "--format", "vcard"}).output), changed);

  // Two cards of one UID in one file: the later is taken, the earlier reported.
  std::vector<std::string> other = changed;
  other[13] = "NOTE:the later one";
  home.Write("two.vcf", CardText(changed) + CardText(other));
  convert::Outcome two = test::RunIn(home, {"import", home / "two.vcf"});
  EXPECT_TRUE(test::AnyMessageHas(two, "card 1 (line 1): left out: card 2 (line 17) has the same UID")) << test::MessagesOf(two);
  EXPECT_EQ(test::RunIn(home, {"list", "--fields", "LastName,Notes1"}).output, "Wójcik\tthe later one\n");
}

// The card with all its extras and one with only what the record holds
// leave the same data and key files.
TEST(LosslessCard, TheDataAndKeyFilesNeverSeeTheExtras) {
  TempDir full, bare;
  full.Write("card.vcf", CardText(kCardLines));
  std::vector<std::string> recordOnly;
  for (const std::string& l : kCardLines)
    if (!l.starts_with("ORG") && !l.starts_with("EMAIL") && !l.starts_with("item1") && !l.starts_with("BDAY") &&
        !l.starts_with("X-") && !l.starts_with("UID") && l != kCardLines[10])
      recordOnly.push_back(l);
  bare.Write("card.vcf", CardText(recordOnly));
  for (TempDir* home : {&full, &bare}) ASSERT_EQ(test::RunIn(*home, {"import", *home / "card.vcf"}).status, 0);
  ChangeStreet(full, "ul. Krotka 7");
  ChangeStreet(bare, "ul. Krotka 7");
  for (const char* name : {"VELLAMOR.DAT", "VELLAMOR.KEY"})
    EXPECT_EQ(test::FirstDifference(full.Read(name), bare.Read(name)), -1) << name;
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// A carried line that is not UTF-8 (an extras file edited by hand) is still
// folded at 75 octets: once it had no place to cut and never ended.
TEST(LosslessCard, ALineThatIsNoUtf8IsFoldedAtItsOctets) {
  const std::string line = "NOTE:" + std::string(200, '\xAF');
  std::string folded;
  convert::AppendFolded(folded, line);
  for (size_t at = 0, end; (end = folded.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, 75u);
  EXPECT_EQ(Unfolded(folded), std::vector<std::string>{line});
}

// A damaged extras file: every command that would use it stops with a clear
// message, and nothing is changed.
TEST(LosslessCard, ADamagedExtrasFileIsAClearErrorThatChangesNothing) {
  test::TempDir home;
  home.Write("card.vcf", CardText(kCardLines));
  ASSERT_EQ(test::RunIn(home, {"import", home / "card.vcf"}).status, 0);
  home.Write("VELLAMOR.DAT.extras", "VELLAMOR-EXTRAS 1\ncontact 2 x\n");
  const std::string data = home.Read("VELLAMOR.DAT"), key = home.Read("VELLAMOR.KEY");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"import", home / "card.vcf"}, {"export", "--format", "vcard"}, {"sync", home / "cards"}, {"query", "x"}}) {
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.status, convert::kStatusError) << args[0];
    EXPECT_TRUE(test::AnyMessageHas(out, "VELLAMOR.DAT.extras: damaged extras file, line 2: not a contact line"))
        << test::MessagesOf(out);
    EXPECT_EQ(home.Read("VELLAMOR.DAT"), data);
    EXPECT_EQ(home.Read("VELLAMOR.KEY"), key);
    EXPECT_EQ(home.Read("VELLAMOR.DAT.extras"), "VELLAMOR-EXTRAS 1\ncontact 2 x\n");
  }
  EXPECT_FALSE(home.Exists("cards")) << "sync made its folder although it stopped";
}

}  // namespace
}  // namespace vel
