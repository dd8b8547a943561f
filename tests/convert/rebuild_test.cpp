// rebuild: the key file back from the records, the old one kept beside it.
#include <gtest/gtest.h>

#include "convert_fixture.h"

namespace vel {
namespace {

using test::TempDir;

// Three contacts, one deleted: a data file with a blank record among them.
void ThreeContactsOneDeleted(const TempDir& home) {
  DataSet ds;
  test::OpenDefault(ds, home);
  test::AddContact(ds, "Moore", "Mo", "5551234567");
  test::AddContact(ds, "Deleted", "Dee");
  // Added last and in lower case, yet it belongs first in name order: a rebuild that merely
  // followed the record order would give a different key list.
  test::AddContact(ds, "adams", "al", "   5550100");
  ASSERT_TRUE(DeleteContact(ds, test::EntryNamed(ds.keys, "Deleted, Dee")));
}

TEST(Rebuild, ALostOrDamagedKeyFileComesBackFromTheRecords) {
  struct Case {
    const char* name;
    std::string keyBytes;  // what replaces the key file; empty: it is removed
    bool kept;
  };
  // The second case has the wrong first byte throughout. The torn one starts with 0xFD but stops
  // after 101 bytes, so a check of the first byte alone would not notice it.
  const Case cases[] = {
      {"lost", "", false},
      {"damaged signature", std::string(26441, 'x'), true},
      {"torn", std::string(1, '\xFD') + std::string(100, ' '), true},
  };
  for (const Case& c : cases) {
    TempDir home;
    ThreeContactsOneDeleted(home);
    // Taken before the file is removed; it is the reference that the rebuilt list is compared
    // with.
    const std::string good = test::ReadBytes(home / "VELLAMOR.KEY");
    std::remove((home / "VELLAMOR.KEY").c_str());
    if (!c.keyBytes.empty()) test::WriteBytes(home / "VELLAMOR.KEY", c.keyBytes);
    convert::Outcome out = test::RunIn(home, {"rebuild"});
    ASSERT_EQ(out.status, 0) << c.name << "\n" << test::MessagesOf(out);
    EXPECT_EQ(out.messages.back(), "key file rebuilt with 2 contacts from VELLAMOR.DAT") << c.name;
    // The same key list as before the loss: same names, numbers and records.
    const std::string rebuilt = test::ReadBytes(home / "VELLAMOR.KEY");
    // The comparison starts after the first 7 bytes and covers the key block alone; bytes outside
    // it may differ without failing the test. A result of -1 means no difference was found.
    EXPECT_EQ(test::FirstDifference(rebuilt.substr(7, kKeyBlockBytes), good.substr(7, kKeyBlockBytes)), -1) << c.name;
    EXPECT_EQ(test::Exists(home / "VELLAMOR.KEY.damaged"), c.kept) << c.name;
    if (c.kept) {
      EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.KEY.damaged"), c.keyBytes) << c.name;
    } else {
      // Checked just for the lost file, where there was no earlier key file whose mode could have
      // mattered.
      EXPECT_EQ(test::ModeOf(home / "VELLAMOR.KEY"), 0600u) << "a new key file is private";
    }
  }
}

TEST(Rebuild, ASoundKeyFileIsRebuiltOnlyWhenForcedAndNeverOverwritesAKeptOne) {
  TempDir home;
  ThreeContactsOneDeleted(home);
  const std::string good = test::ReadBytes(home / "VELLAMOR.KEY");
  // Without --force a sound key file is refused with an error, and the check for
  // VELLAMOR.KEY.damaged below shows that nothing was set aside before the refusal.
  convert::Outcome refused = test::RunIn(home, {"rebuild"});
  EXPECT_EQ(refused.status, convert::kStatusError);
  EXPECT_TRUE(test::AnyMessageHas(refused, "is a sound key file: nothing to rebuild")) << test::MessagesOf(refused);
  EXPECT_FALSE(test::Exists(home / "VELLAMOR.KEY.damaged"));
  // Occupies the name a kept file would normally get, so the forced run has to choose another: the
  // old key file lands in VELLAMOR.KEY.damaged2, byte for byte.
  test::WriteBytes(home / "VELLAMOR.KEY.damaged", "an older one");
  convert::Outcome forced = test::RunIn(home, {"rebuild", "--force"});
  ASSERT_EQ(forced.status, 0) << test::MessagesOf(forced);
  EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.KEY.damaged"), "an older one");
  EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.KEY.damaged2"), good);
}

TEST(Rebuild, ARecordWithoutANameIsReportedAndLeftOut) {
  TempDir home;
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    test::AddContact(ds, "Named", "Ned");
    // Builds a record with a note and blank names, then writes it straight to record 5.
    // StoreContact is bypassed, so no key entry is made for it.
    ClearRecord(ds.record);
    SetField(ds.record, Field::Notes1, "notes but no name");
    WriteRecord(ds, 5);
  }
  std::remove((home / "VELLAMOR.KEY").c_str());
  convert::Outcome out = test::RunIn(home, {"rebuild"});
  // A nameless record is reported but is no failure: the rebuild still succeeds with the one
  // contact that has a name.
  ASSERT_EQ(out.status, 0);
  EXPECT_TRUE(test::AnyMessageHas(out, "record 5 holds no name: left out of the key list")) << test::MessagesOf(out);
  EXPECT_EQ(out.messages.back(), "key file rebuilt with 1 contacts from VELLAMOR.DAT");
}

TEST(Rebuild, NoDataFileIsAnError) {
  TempDir home;
  // The file id is padded to three digits in the name, so 7 becomes VELLDATA.007. The failed run
  // must leave the folder empty, without a new data or key file.
  convert::Outcome out = test::RunIn(home, {"rebuild", "--fileid", "7"});
  EXPECT_EQ(out.status, convert::kStatusError);
  EXPECT_EQ(out.messages[0], "no data file VELLDATA.007 in " + home.path);
  EXPECT_TRUE(home.Names().empty());
}

}  // namespace
}  // namespace vel
