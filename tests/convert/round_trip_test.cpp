// Export, then import into an empty data set: the same contacts in the same
// order, the same key entries but for their record numbers, the same text
// bytes in every record; for both formats.
#include <gtest/gtest.h>

#include "convert_fixture.h"
#include "store/config_record.h"
#include "store/contact_extras.h"

namespace vel {
namespace {

using test::TempDir;

struct Person {
  std::array<const char*, kFieldCount> fields;  // record order
};

// Every field used; accented names in code page 437 (0x81 ü, 0x82 é, 0xA4 ñ,
// 0x94 ö); 10-digit, 7-digit, area-code-only and European numbers; a second
// number alone; the second notes line alone; text that the files escape.
const Person kPeople[] = {
    {{"J\x81rgen", "M\x81ller", "Dr.", "Hauptstra\xE1" "e 5", "Suite 100", "K\x94ln", "NW", "627011234",
      "5551234567", "   5550100", "Likes \"quotes\", commas;", "and back\\slashes"}},
    {{"Ren\x82", "Fran\x87ois", "M.", "1 Rue de la Paix", "", "Paris", "", "75002", "+33 1 42 6", "0142607730",
      "", "second line only"}},
    {{"Jos\x82", "Pe\xA4" "a", "Sr.", "", "PO Box 12", "Madrid", "", "", "", "+34 91 555", "", ""}},
    {{"John", "Smith", "", "12 Elm St", "Apt 4", "Springfield", "IL", "62701", "217       ", "", "x", ""}},
    {{"John", "Smith", "Mr.", "", "", "", "", "", "   5559876", "030 12345", "", ""}},  // the same name part again
    {{"", "Acme Widgets, Inc.", "", "9 Industrial Way", "", "Gary", "IN", "46401", "2195550123", "", "", ""}},
    {{"Cher", "", "", "", "", "", "", "", "", "", "single name", ""}},
};

void AddPerson(DataSet& ds, const Person& p) {
  int slot = 0, record = 0;
  ASSERT_TRUE(ReserveNew(ds, slot, record));
  ClearRecord(ds.record);
  for (int i = 0; i < kFieldCount; ++i) SetField(ds.record, static_cast<Field>(i), p.fields[static_cast<size_t>(i)]);
  ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
}

void WriteEuropeanConfiguration(const TempDir& home) {
  ConfigRecord c;
  SetField(c, ConfigField::PhoneFormat, "N");
  test::WriteBytes(home / "VELLAMOR.CFG", std::string(c.bytes.begin(), c.bytes.end()));
}

void ExpectSameContacts(DataSet& from, DataSet& to, const std::string& how) {
  const int count = test::ContactCount(from.keys);
  ASSERT_EQ(test::ContactCount(to.keys), count) << how;
  for (int i = 2; i < count + 2; ++i) {
    EXPECT_EQ(to.keys.Entry(i).substr(0, kNamePartWidth + kKeyPhoneWidth),
              from.keys.Entry(i).substr(0, kNamePartWidth + kKeyPhoneWidth))
        << how << ", entry " << i;
    ReadRecord(from, RecordNumberOf(from.keys, i));
    ReadRecord(to, RecordNumberOf(to.keys, i));
    const std::string a(from.record.bytes.data(), kReservedOffset), b(to.record.bytes.data(), kReservedOffset);
    EXPECT_EQ(b, a) << how << ", entry " << i << ": first difference at byte " << test::FirstDifference(a, b);
  }
}

TEST(RoundTrip, ExportThenImportGivesTheSameContacts) {
  TempDir source;
  {
    DataSet ds;
    test::OpenDefault(ds, source);
    for (const Person& p : kPeople) AddPerson(ds, p);
    // A contact deleted before the export leaves a blank record behind.
    DeleteContact(ds, test::EntryNamed(ds.keys, "Smith, John") + 1);
    AddPerson(ds, kPeople[4]);
  }
  for (const char* format : {"vcard", "csv"}) {
    for (bool european : {false, true}) {
      const std::string how = std::string(format) + (european ? ", European format" : ", U.S. format");
      TempDir target;
      if (european) WriteEuropeanConfiguration(target);
      const std::string file = target / "contacts.out";
      convert::Outcome out = test::RunIn(source, {"export", "--format", format, "-o", file});
      ASSERT_EQ(out.status, 0) << test::MessagesOf(out);
      convert::Outcome in = test::RunIn(target, {"import", "--format", format, file});
      ASSERT_EQ(in.status, 0) << test::MessagesOf(in);
      EXPECT_EQ(in.messages.back(), std::to_string(std::size(kPeople)) + " contacts added to VELLAMOR.DAT") << how;
      DataSet from, to;
      test::OpenDefault(from, source);
      test::OpenDefault(to, target);
      ExpectSameContacts(from, to, how);
    }
  }
}

TEST(RoundTrip, CardsKeepTheirUidAcrossChanges) {
  TempDir home;
  DataSet ds;
  test::OpenDefault(ds, home);
  const int record = test::AddContact(ds, "Lovelace", "Ada");
  test::AddContact(ds, "Babbage", "Charles");
  ExtrasFile extras = LoadExtras(home / "VELLAMOR.DAT.extras");  // the UID the form gave her
  const std::string uid = "UID:" + ExtrasOfRecord(extras, record)->uid + "\r\n";
  convert::Outcome before = test::RunIn(home, {"export", "--format", "vcard"});
  ASSERT_NE(before.output.find(uid), std::string::npos) << before.output;
  const int slot = test::EntryNamed(ds.keys, "Lovelace, Ada");
  ReadRecord(ds, record);
  SetField(ds.record, Field::LastName, "King");  // she moves in the list
  ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
  convert::Outcome after = test::RunIn(home, {"export", "--format", "vcard"});
  const size_t card = after.output.find(uid);
  ASSERT_NE(card, std::string::npos);
  EXPECT_NE(after.output.find("N:King;Ada;;;", card), std::string::npos) << after.output;
}

}  // namespace
}  // namespace vel
