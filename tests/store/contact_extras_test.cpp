// The extras file beside a data set: UIDs given in the form, kept through
// changes and a rebuild, never given again; entries that never follow a
// record another program gave to someone else; the file's own rules; and
// data and key files exactly as they would be without it.
#include <gtest/gtest.h>

#include <set>

#include "store/contact_extras.h"
#include "store/contact_uid.h"
#include "store/key_rebuild.h"
#include "store/store_fixture.h"

namespace vel {
namespace {

using test::TempDir;

void Open(DataSet& ds, const TempDir& home) { OpenDataSet(ds, home / "VELLAMOR.DAT", home / "VELLAMOR.KEY"); }

std::string UidOf(const TempDir& home, int record) {
  ExtrasFile f = LoadExtras(home / "VELLAMOR.DAT.extras");
  ContactExtras* e = ExtrasOfRecord(f, record);
  return e != nullptr ? e->uid : std::string();
}

// Changes the last name of the contact in entry i as the form does.
void Rename(DataSet& ds, int i, const std::string& last) {
  const int r = RecordNumberOf(ds.keys, i);
  ASSERT_TRUE(ReadRecord(ds, r));
  SetField(ds.record, Field::LastName, last);
  ASSERT_EQ(StoreContact(ds, i, r), StoreOutcome::Stored);
}

TEST(ContactUid, GivenInTheFormKeptThroughChangesNeverGivenAgain) {
  TempDir home;
  DataSet ds;
  Open(ds, home);
  const int ann = test::AddContact(ds, "Smith", "Ann");
  const int bob = test::AddContact(ds, "Jones", "Bob");
  const std::string annUid = UidOf(home, ann), bobUid = UidOf(home, bob);
  EXPECT_EQ(annUid.size(), 36u);
  EXPECT_EQ(annUid[14], '4') << annUid;
  EXPECT_NE(annUid, bobUid);
  EXPECT_EQ(test::ModeOf(home / "VELLAMOR.DAT.extras"), 0600u);

  Rename(ds, test::EntryNamed(ds.keys, "Smith, Ann"), "Smyth");  // a change, even of the name
  EXPECT_EQ(UidOf(home, ann), annUid);

  // Deleting Bob and adding Eve: she gets Bob's record number, never his UID.
  ASSERT_TRUE(DeleteContact(ds, test::EntryNamed(ds.keys, "Jones, Bob")));
  EXPECT_EQ(UidOf(home, bob), "");
  const int eve = test::AddContact(ds, "Other", "Eve");
  EXPECT_EQ(eve, bob);
  EXPECT_NE(UidOf(home, eve), bobUid);
  EXPECT_NE(UidOf(home, eve), annUid);

  // A lost key file rebuilt from the records: record numbers, and so UIDs, stay.
  CloseDataSet(ds);
  home.Remove("VELLAMOR.KEY");
  RebuildKeyList(ds, home / "VELLAMOR.DAT", home / "VELLAMOR.KEY");
  ExtrasFile f = LoadExtras(home / "VELLAMOR.DAT.extras");
  std::vector<std::string> messages;
  CheckExtras(f, ds, messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(ExtrasOfRecord(f, ann)->uid, annUid);
}

TEST(ContactUid, DistinctAcrossDataSets) {
  std::set<std::string> uids;
  for (int n = 0; n < 20; ++n) {
    TempDir home;
    DataSet ds;
    Open(ds, home);
    uids.insert(UidOf(home, test::AddContact(ds, "Smith", "Ann")));
  }
  EXPECT_EQ(uids.size(), 20u);
}

// The fingerprints an import works out four at a time are each record's
// own, for any number of records, and stay the FNV-1a of the text fields
// that the extras files already hold.
TEST(ContactUid, FingerprintsWorkedOutSideBySideAreEachRecordsOwn) {
  std::vector<ContactRecord> records(9);
  for (size_t i = 0; i < records.size(); ++i)
    test::FillContact(records[i], "Name" + std::to_string(i * 37), std::string(i, 'x'), std::to_string(i), "n");
  records[4].bytes[kReservedOffset] = 'R';  // Reserved is never part of it
  uint64_t plain = 1469598103934665603ull;
  for (int i = 0; i < kReservedOffset; ++i)
    plain = (plain ^ static_cast<unsigned char>(records[0].bytes[static_cast<size_t>(i)])) * 1099511628211ull;
  EXPECT_EQ(RecordFingerprint(records[0]), plain);
  for (size_t count = 0; count <= records.size(); ++count) {
    std::vector<uint64_t> prints(count + 1, 0);
    RecordFingerprints(records.data(), count, prints.data());
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(prints[i], RecordFingerprint(records[i])) << i << " of " << count;
    EXPECT_EQ(prints[count], 0u) << "nothing written past " << count;
  }
}

// The same changes with the extras file and with it removed after each: the
// data and key files come out byte for byte the same.
TEST(ContactExtrasFile, DataAndKeyFilesAsWithoutIt) {
  TempDir with, without;
  for (TempDir* home : {&with, &without}) {
    DataSet ds;
    Open(ds, *home);
    const auto step = [&] {
      if (home == &without) home->Remove("VELLAMOR.DAT.extras");
    };
    test::AddContact(ds, "Smith", "Ann", "5551234567");
    step();
    test::AddContact(ds, "Jones", "Bob");
    step();
    Rename(ds, test::EntryNamed(ds.keys, "Smith, Ann"), "Smyth");
    step();
    ASSERT_TRUE(DeleteContact(ds, test::EntryNamed(ds.keys, "Jones, Bob")));
    step();
    test::AddContact(ds, "Other", "Eve");
    step();
  }
  EXPECT_TRUE(with.Exists("VELLAMOR.DAT.extras"));
  EXPECT_FALSE(without.Exists("VELLAMOR.DAT.extras"));
  for (const char* name : {"VELLAMOR.DAT", "VELLAMOR.KEY"})
    EXPECT_EQ(test::FirstDifference(with.Read(name), without.Read(name)), -1) << name;
}

TEST(ContactExtrasFile, CarriedLinesComeBackAsWritten) {
  TempDir home;
  ExtrasFile f;
  f.fileName = home / "X.extras";
  ContactExtras e;
  e.record = 7;
  e.uid = "urn:uuid:a b%c";
  e.fingerprint = 0x0123456789ABCDEFull;
  e.namePart = PadTo("M\x81ller, J\x81rgen", kNamePartWidth);
  e.lines = {"EMAIL;TYPE=work:a@example.org", "NOTE:100% sure\nline two\r\n", "", "  leading blanks"};
  f.entries.push_back(e);
  ContactExtras aside = e;
  aside.record = 0;
  f.entries.push_back(aside);
  aside.unreported = true;
  f.entries.push_back(aside);
  SaveExtras(f);
  ExtrasFile back = LoadExtras(f.fileName);
  ASSERT_EQ(back.entries.size(), 3u);
  EXPECT_EQ(back.entries[0].record, 7);
  EXPECT_EQ(back.entries[0].uid, e.uid);
  EXPECT_EQ(back.entries[0].fingerprint, e.fingerprint);
  EXPECT_EQ(back.entries[0].namePart, e.namePart);
  EXPECT_EQ(back.entries[0].lines, e.lines);
  EXPECT_EQ(back.entries[1].record, 0);
  EXPECT_FALSE(back.entries[1].unreported);
  EXPECT_TRUE(back.entries[2].unreported);
  EXPECT_EQ(ExtrasImage(back), test::ReadBytes(f.fileName));
}

// Another program (a DOS copy on a shared disk) deleted Ann and put Eve in
// her record, and changed Bob's street: Ann's extras go aside, never to Eve;
// Bob keeps his.
TEST(ContactExtrasFile, ARecordGivenToAnotherPersonLosesItsExtras) {
  TempDir home;
  DataSet ds;
  Open(ds, home);
  const int ann = test::AddContact(ds, "Smith", "Ann");
  const int bob = test::AddContact(ds, "Jones", "Bob");
  const std::string annUid = UidOf(home, ann), bobUid = UidOf(home, bob);
  CloseDataSet(ds);
  {
    DataSet dos;  // the other program knows nothing of the extras file
    Open(dos, home);
    const std::string extras = home.Read("VELLAMOR.DAT.extras");
    // Ann deleted and Eve added in her record, as a program without the
    // blank-record rule gives numbers.
    test::FillContact(dos.record, "Other", "Eve");
    WriteRecord(dos, ann);
    PutKeyEntry(dos.keys, test::EntryNamed(dos.keys, "Smith, Ann"), "Other, Eve", "", ann);
    SortKeyList(dos.keys);
    KeyListSave(dos);
    ASSERT_TRUE(ReadRecord(dos, bob));
    SetField(dos.record, Field::Street, "1 New Road");
    WriteRecord(dos, bob);
    home.Write("VELLAMOR.DAT.extras", extras);  // as the DOS copy left it: untouched
  }
  Open(ds, home);
  ExtrasFile f = LoadExtras(home / "VELLAMOR.DAT.extras");
  std::vector<std::string> messages;
  CheckExtras(f, ds, messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("record " + std::to_string(ann) + ", \"Smith, Ann\", now holds \"Other, Eve\""),
            std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(annUid), std::string::npos);
  EXPECT_EQ(ExtrasOfRecord(f, ann), nullptr);
  ASSERT_NE(ExtrasOfRecord(f, bob), nullptr);
  EXPECT_EQ(ExtrasOfRecord(f, bob)->uid, bobUid);
  EXPECT_EQ(ExtrasOfUid(f, annUid), nullptr);
  ASSERT_EQ(f.entries.size(), 2u);  // Ann's kept aside, not thrown away
}

// The form's store finds the same in the one record it stores: Eve, changed
// in the program, gets a UID of her own.
TEST(ContactExtrasFile, TheFormNeverTakesOverAnotherPersonsUid) {
  TempDir home;
  DataSet ds;
  Open(ds, home);
  const int ann = test::AddContact(ds, "Smith", "Ann");
  const std::string annUid = UidOf(home, ann);
  // Another program put Eve into Ann's record.
  ASSERT_TRUE(ReadRecord(ds, ann));
  test::FillContact(ds.record, "Other", "Eve");
  WriteRecord(ds, ann);
  PutKeyEntry(ds.keys, 2, "Other, Eve", "", ann);
  KeyListSave(ds);
  Rename(ds, 2, "Otter");
  EXPECT_NE(UidOf(home, ann), annUid);
  EXPECT_FALSE(UidOf(home, ann).empty());
  // The form has no one to tell; the next check says so, once.
  ExtrasFile f = LoadExtras(home / "VELLAMOR.DAT.extras");
  std::vector<std::string> messages;
  CheckExtras(f, ds, messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\"Smith, Ann\" lost its record to another program's change"), std::string::npos)
      << messages[0];
  EXPECT_NE(messages[0].find(annUid), std::string::npos);
  SaveExtras(f);
  messages.clear();
  f = LoadExtras(home / "VELLAMOR.DAT.extras");
  CheckExtras(f, ds, messages);
  EXPECT_TRUE(messages.empty());
}

TEST(ContactExtrasFile, ADamagedFileStopsEveryChangeBeforeAnythingIsWritten) {
  TempDir home;
  DataSet ds;
  Open(ds, home);
  test::AddContact(ds, "Smith", "Ann");
  const std::vector<std::string> damages = {
      "not an extras file\n",
      "VELLAMOR-EXTRAS 1\ncontact 2 uid 0000000000000000 Smith,%20Ann%20%20%20%20%20%20%20%20%20\n",  // name too short
      "VELLAMOR-EXTRAS 1\n  a line before any contact\n",
      "VELLAMOR-EXTRAS 1\ncontact 900 u 0000000000000000 " + std::string(20, 'x') + "\n",
      "VELLAMOR-EXTRAS 1\ncontact 2 u 0000000000000000 " + std::string(20, 'x') + "\ncontact 3 u 0000000000000000 " +
          std::string(20, 'y') + "\n",
      "VELLAMOR-EXTRAS 1\ncontact 2 u 0000000000000000 " + std::string(20, 'x') + "\n  50%\n",
      "VELLAMOR-EXTRAS 1",  // no end of line
  };
  for (const std::string& damaged : damages) {
    home.Write("VELLAMOR.DAT.extras", damaged);
    const std::string data = home.Read("VELLAMOR.DAT"), key = home.Read("VELLAMOR.KEY");
    int slot = 0, record = 0;
    ASSERT_TRUE(ReserveNew(ds, slot, record));
    test::FillContact(ds.record, "Jones", "Bob");
    EXPECT_EQ(test::ErrorOf([&] { StoreContact(ds, slot, record); }), kErrBadFileFormat) << damaged;
    EXPECT_EQ(test::ErrorOf([&] { DeleteContact(ds, 2); }), kErrBadFileFormat) << damaged;
    EXPECT_EQ(home.Read("VELLAMOR.DAT"), data);
    EXPECT_EQ(home.Read("VELLAMOR.KEY"), key);
    EXPECT_EQ(home.Read("VELLAMOR.DAT.extras"), damaged);
  }
}

// The loader names the line of the first damage, and takes what is sound:
// among hundreds of entries, a UID held twice by attached entries is found
// wherever the two stand, UIDs alike but for their ends are two UIDs, and
// entries kept aside may share a UID with anyone.
TEST(ContactExtrasFile, TheLoadFindsAUidHeldTwiceAmongHundredsOfEntries) {
  TempDir home;
  const std::string name(20, 'x');
  const auto entry = [&](const std::string& kind, const std::string& uid) {
    return kind + " " + uid + " 0123456789ABCDEF " + name + "\n";
  };
  const auto uid = [](int r) { return "urn:uuid:00000000-0000-0000-0000-" + std::to_string(100000000000 + r); };
  std::string sound = "VELLAMOR-EXTRAS 1\n";
  for (int r = 1; r <= kMaxNames; ++r) sound += entry("contact " + std::to_string(r), uid(r));
  sound += entry("aside", uid(7)) + entry("aside!", uid(7)) + entry("aside", "elsewhere");
  struct Case {
    std::string file;
    std::string message;  // empty: it loads
  };
  std::string twice = "VELLAMOR-EXTRAS 1\n";
  for (int r = 1; r <= 600; ++r) twice += entry("contact " + std::to_string(r), uid(r == 499 ? 6 : r));
  const std::vector<Case> cases = {
      {sound, ""},
      {twice, "line 500: a second contact with one UID"},
      {"VELLAMOR-EXTRAS 1\n" + entry("contact 3", "a") + entry("aside", "b") + entry("contact 4", "b") +
           entry("contact 5", "a"),
       "line 5: a second contact with one UID"},
      {"VELLAMOR-EXTRAS 1\n" + entry("contact 3", "a") + entry("contact 3", "b"), "line 3: a second entry for one record"},
  };
  for (const Case& c : cases) {
    home.Write("VELLAMOR.DAT.extras", c.file);
    std::string message;
    ExtrasFile f;
    try {
      f = LoadExtras(home / "VELLAMOR.DAT.extras");
    } catch (const RunTimeError& e) {
      message = e.what();
    }
    if (c.message.empty()) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(f.entries.size(), static_cast<size_t>(kMaxNames) + 3);
      for (int r = 1; r <= kMaxNames; ++r) {
        const ContactExtras* e = ExtrasOfUid(f, uid(r));
        ASSERT_NE(e, nullptr) << r;
        EXPECT_EQ(e->record, r);
      }
      EXPECT_EQ(ExtrasImage(f), c.file);
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace vel
