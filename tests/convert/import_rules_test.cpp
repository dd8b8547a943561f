// What an import does with contacts that do not fit: the 799 limit, empty
// names, values too long for their fields; and what it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "convert_fixture.h"
#include "contact_book.h"
#include "store/bulk_import.h"
#include "store/fault_scenarios.h"

namespace vel {
namespace {

using test::TempDir;

// A data set of n contacts "Name0001", "Name0002", ... saved once.
void FillDataSet(const TempDir& home, int n) {
  DataSet ds;
  test::OpenDefault(ds, home);
  std::vector<ContactRecord> records(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Name%04d", i + 1);
    test::FillContact(records[static_cast<size_t>(i)], name, "Pat", "5550100");
  }
  for (StoreOutcome o : AddContacts(ds, records)) ASSERT_EQ(o, StoreOutcome::Stored);
}

TEST(ImportRules, The799LimitSkipsWhatDoesNotFitAndTouchesNothingStored) {
  TempDir home;
  FillDataSet(home, 797);
  const std::string dataBefore = test::ReadBytes(home / "VELLAMOR.DAT");
  DataSet before;
  test::OpenDefault(before, home);
  test::WriteBytes(home / "in.csv",
                   "LastName,FirstName\r\nAdams,Ann\r\n,\r\nBaker,Bo\r\nCole,Cy\r\nDunn,Di\r\n");
  convert::Outcome out = test::RunIn(home, {"import", home / "in.csv"});
  EXPECT_EQ(out.status, convert::kStatusSkipped) << test::MessagesOf(out);
  EXPECT_TRUE(test::AnyMessageHas(out, "row 3 (line 3): skipped: both names are empty")) << test::MessagesOf(out);
  EXPECT_TRUE(test::AnyMessageHas(out, "row 5 (line 5): skipped: no room (a data set holds at most 799 contacts)"));
  EXPECT_TRUE(test::AnyMessageHas(out, "row 6 (line 6): skipped: no room"));
  EXPECT_EQ(out.messages.back(), "2 contacts added to VELLAMOR.DAT, 3 skipped");

  DataSet after;
  test::OpenDefault(after, home);
  EXPECT_EQ(test::ContactCount(after.keys), 799);
  EXPECT_TRUE(EntryIsFree(after.keys, 1));
  EXPECT_NE(test::EntryNamed(after.keys, "Adams, Ann"), 0);
  EXPECT_NE(test::EntryNamed(after.keys, "Baker, Bo"), 0);
  EXPECT_EQ(test::EntryNamed(after.keys, "Cole, Cy"), 0);
  // Every contact stored before still has its record, byte for byte.
  const std::string dataAfter = test::ReadBytes(home / "VELLAMOR.DAT");
  for (int i = 2; i <= 798; ++i) {
    const size_t at = static_cast<size_t>(RecordNumberOf(before.keys, i) - 1) * kRecordBytes;
    ASSERT_EQ(dataAfter.substr(at, kRecordBytes), dataBefore.substr(at, kRecordBytes)) << "entry " << i;
  }
  // A full data set takes nothing more, and says so for each.
  convert::Outcome full = test::RunIn(home, {"import", home / "in.csv"});
  EXPECT_EQ(full.messages.back(), "0 contacts added to VELLAMOR.DAT, 5 skipped");
}

TEST(ImportRules, LongValuesAreCutAsTheFormCutsThemAndReported) {
  TempDir home;
  const std::string street(45, 'S');
  test::WriteBytes(home / "in.vcf",
                   "BEGIN:VCARD\r\nN:Wolfeschlegelsteinhausenbergerdorff-Senior;Hubert Blaine;;Prof.;\r\n"
                   "ADR:;;" + street + ";Springfield;Illinois;62701;\r\nTEL:+44 20 7946 0018\r\nEND:VCARD\r\n");
  convert::Outcome out = test::RunIn(home, {"import", home / "in.vcf"});
  ASSERT_EQ(out.status, 0) << test::MessagesOf(out);
  const std::string all = test::MessagesOf(out);
  for (const char* part : {"card 1 (line 1): LastName \"Wolfeschlegelsteinhausenbergerdorff-Senior\": cut to 40 characters",
                           "Title \"Prof.\": cut to 3 characters, \"Pro\"", "Street", "State \"Illinois\": cut to 2",
                           "Phone1 \"+44 20 7946 0018\": cut to 10 characters, \"+44 20 794\""})
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
  DataSet ds;
  test::OpenDefault(ds, home);
  ReadRecord(ds, RecordNumberOf(ds.keys, 2));
  EXPECT_EQ(test::FieldText(ds.record, Field::LastName), "Wolfeschlegelsteinhausenbergerdorff-Seni");
  EXPECT_EQ(test::FieldText(ds.record, Field::Street), std::string(40, 'S'));
  EXPECT_EQ(ds.keys.NamePart(2), "Wolfeschlegelsteinha");
}

// The data set is opened, and the import's journal begun, while the file
// is read: a malformed file takes both back. A data file the import
// created goes again; one that was there is as it was, byte for byte.
TEST(ImportRules, AMalformedFileChangesNothing) {
  for (const bool bookThere : {false, true}) {
    TempDir home;
    if (bookThere) {
      test::WriteBytes(home / "one.vcf", "BEGIN:VCARD\nUID:u-1\nN:There;Already;;;\nEND:VCARD\n");
      ASSERT_EQ(test::RunIn(home, {"import", home / "one.vcf"}).status, 0);
    }
    test::WriteBytes(home / "in.vcf", "BEGIN:VCARD\nN:Good;One;;;\nEND:VCARD\nBEGIN:VCARD\nN:Bad;One\n");
    const test::DirSnapshot before = test::Snapshot(home.path);
    const std::string extrasBefore = bookThere ? test::ReadBytes(home / "VELLAMOR.DAT.extras") : "";
    convert::Outcome out = test::RunIn(home, {"import", home / "in.vcf"});
    EXPECT_EQ(out.status, convert::kStatusError);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0], home / "in.vcf" + ": line 4: the card begun here has no END:VCARD");
    EXPECT_EQ(test::Snapshot(home.path), before) << (bookThere ? "into a book" : "into none");
    EXPECT_EQ(test::Exists(home / "VELLAMOR.DAT.extras"), bookThere);
    if (bookThere) EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.DAT.extras"), extrasBefore);
    EXPECT_EQ(test::HiddenFilesIn(home.path), "");
  }
}

// The cards become records as they are read, after the configuration is
// read; a configuration that cannot be read is still reported only after
// the input is known to be whole, and nothing is written either way.
TEST(ImportRules, AMalformedFileIsReportedBeforeAnUnreadableConfiguration) {
  TempDir home;
  std::filesystem::create_directory(home / "VELLAMOR.CFG");
  test::WriteBytes(home / "bad.vcf", "BEGIN:VCARD\nN:Good;One;;;\nEND:VCARD\nBEGIN:VCARD\nN:Bad;One\n");
  test::WriteBytes(home / "good.vcf", "BEGIN:VCARD\nN:Good;One;;;\nEND:VCARD\n");
  convert::Outcome bad = test::RunIn(home, {"import", home / "bad.vcf"});
  EXPECT_EQ(bad.status, convert::kStatusError);
  ASSERT_EQ(bad.messages.size(), 1u);
  EXPECT_EQ(bad.messages[0], home / "bad.vcf" + ": line 4: the card begun here has no END:VCARD");
  convert::Outcome good = test::RunIn(home, {"import", home / "good.vcf"});
  EXPECT_EQ(good.status, convert::kStatusError);
  EXPECT_TRUE(test::AnyMessageHas(good, "VELLAMOR.CFG")) << test::MessagesOf(good);
  EXPECT_FALSE(test::Exists(home / "VELLAMOR.DAT"));
  EXPECT_FALSE(test::Exists(home / "VELLAMOR.KEY"));
}

TEST(ImportRules, IntoADataSetThatHasContactsTheNewOnesSortIn) {
  TempDir home;
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    test::AddContact(ds, "Moore", "Mo");
    test::AddContact(ds, "adams", "al");
  }
  test::WriteBytes(home / "in.csv", "LastName,FirstName\r\nZorn,Zed\r\nBaker,Bo\r\nMoore,Mo\r\n");
  ASSERT_EQ(test::RunIn(home, {"import", home / "in.csv"}).status, 0);
  DataSet ds;
  test::OpenDefault(ds, home);
  const char* order[] = {"adams, al", "Baker, Bo", "Moore, Mo", "Moore, Mo", "Zorn, Zed"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TrimTrailing(ds.keys.NamePart(i + 2)), order[i]) << "entry " << i + 2;
  EXPECT_TRUE(EntryIsFree(ds.keys, 7));
}

// A data set of one contact stored before and three records to add, with
// what its files and its list held before the import.
struct ThreeToAdd {
  TempDir home;
  DataSet ds;
  std::string dataBefore, keyBefore;
  KeyList listBefore;
  std::vector<ContactRecord> records = std::vector<ContactRecord>(3);

  ThreeToAdd() {
    test::OpenDefault(ds, home);
    test::AddContact(ds, "Kept", "Kay", "", "stored before");
    dataBefore = test::ReadBytes(home / "VELLAMOR.DAT");
    keyBefore = test::ReadBytes(home / "VELLAMOR.KEY");
    listBefore = ds.keys;
    for (size_t i = 0; i < records.size(); ++i) test::FillContact(records[i], "New" + std::to_string(i), "x");
  }

  // The files and the list as before, no temporary left, and the data set
  // works on as before: the same contacts go in whole.
  void ExpectPutBack(const std::string& step) {
    EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.DAT"), dataBefore) << step;
    EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.KEY"), keyBefore) << step;
    EXPECT_EQ(ds.keys.block, listBefore.block) << step;
    EXPECT_EQ(test::HiddenFilesIn(home.path), "") << step;
    for (StoreOutcome o : AddContacts(ds, records)) EXPECT_EQ(o, StoreOutcome::Stored) << step;
    EXPECT_EQ(test::ContactCount(ds.keys), 4) << step;
  }
};

TEST(ImportRules, AFailedImportPutsEverythingBack) {
  struct Case {
    const char* step;
    FileOp op;
    int nth;
    int err;
    int number;
  };
  // The key file's temporary is written and flushed first (beside the
  // rest, on a thread of its own), then the journal, then the records.
  const Case cases[] = {
      {"the key file's temporary written", FileOp::Write, 1, ENOSPC, 61},
      {"the key file's temporary flushed", FileOp::Sync, 1, EIO, 57},
      {"the journal written", FileOp::Write, 2, ENOSPC, 61},
      {"the journal flushed", FileOp::Sync, 2, EIO, 57},
      {"the records written", FileOp::Write, 3, ENOSPC, 61},
      {"the key file renamed", FileOp::Rename, 1, EACCES, 70},
  };
  for (const Case& c : cases) {
    ThreeToAdd f;
    test::FaultGuard faults;
    InjectFileFault(c.op, c.nth, c.err);
    EXPECT_EQ(test::ErrorOf([&] { AddContacts(f.ds, f.records); }), c.number) << c.step;
    ClearFileFaults();
    f.ExpectPutBack(c.step);
  }
}

// The hook is called once, when every contact has its record number,
// while the records are written: the key file still the one before, and
// the contacts before whole in the data file.
TEST(ImportRules, TheHookRunsOnceTheNumbersAreGivenBeforeTheKeyFileNamesThem) {
  ThreeToAdd f;
  std::vector<int> given;
  int calls = 0;
  const auto hook = [&] {
    ++calls;
    EXPECT_EQ(given.size(), f.records.size());
    for (int r : given) EXPECT_GE(r, 2);
    EXPECT_EQ(test::ReadBytes(f.home / "VELLAMOR.KEY"), f.keyBefore);
    const std::string data = test::ReadBytes(f.home / "VELLAMOR.DAT");
    EXPECT_EQ(data.substr(kRecordBytes, f.dataBefore.size() - kRecordBytes),
              f.dataBefore.substr(kRecordBytes)) << "a record before the adds changed";
  };
  for (StoreOutcome o : AddContacts(f.ds, f.records, &given, hook)) EXPECT_EQ(o, StoreOutcome::Stored);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(test::ContactCount(f.ds.keys), 4);
}

// Whatever the hook raises ends the import: what was written is put back,
// the list in memory is as before, and the data set works on.
TEST(ImportRules, AFailingHookPutsEverythingBack) {
  enum class Hook { RaisesAnError, RunsOutOfMemory };
  struct Case {
    const char* what;
    Hook hook;
    int number;  // -1: out of memory
  };
  const Case cases[] = {
      {"the hook raises an error", Hook::RaisesAnError, 61},
      {"the hook runs out of memory", Hook::RunsOutOfMemory, -1},
  };
  for (const Case& c : cases) {
    ThreeToAdd f;
    const auto hook = [&] {
      if (c.hook == Hook::RaisesAnError) RaiseError(kErrDiskFull);
      throw std::bad_alloc();
    };
    int number = 0;
    try {
      AddContacts(f.ds, f.records, nullptr, hook);
    } catch (const RunTimeError& e) {
      number = e.number;
    } catch (const std::bad_alloc&) {
      number = -1;
    }
    EXPECT_EQ(number, c.number) << c.what;
    f.ExpectPutBack(c.what);
  }
}

// An import that takes records inside the data file (freed by deletions)
// and one past its end: a failed flush puts the freed records back as they
// were and the file to its old length; a whole one stores them all, and
// the record of the contact already there is untouched.
TEST(ImportRules, AnImportReusesFreedRecordsAndAFailedOnePutsThemBack) {
  TempDir home;
  DataSet ds;
  test::OpenDefault(ds, home);
  const int kept = test::AddContact(ds, "Alpha", "A", "", "first");
  const int freed1 = test::AddContact(ds, "Beta", "B", "", "second");
  const int freed2 = test::AddContact(ds, "Gamma", "C", "", "third");
  ASSERT_TRUE(DeleteContact(ds, test::EntryNamed(ds.keys, "Beta, B")));
  ASSERT_TRUE(DeleteContact(ds, test::EntryNamed(ds.keys, "Gamma, C")));
  const std::string dataBefore = test::ReadBytes(home / "VELLAMOR.DAT");
  ASSERT_EQ(dataBefore.size(), static_cast<size_t>(freed2) * kRecordBytes);
  std::vector<ContactRecord> records(3);
  test::FillContact(records[0], "Delta", "D");
  test::FillContact(records[1], "Epsilon", "E");
  test::FillContact(records[2], "Zeta", "Z");
  {
    test::FaultGuard faults;
    InjectFileFault(FileOp::Sync, 3, EIO);  // the key file's temporary and the journal are flushed, the records' flush fails
    EXPECT_EQ(test::ErrorOf([&] { AddContacts(ds, records); }), 57);
    EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.DAT"), dataBefore);
  }
  std::vector<int> given;
  for (StoreOutcome o : AddContacts(ds, records, &given)) EXPECT_EQ(o, StoreOutcome::Stored);
  EXPECT_EQ(given, (std::vector<int>{freed1, freed2, freed2 + 1}));
  const std::string data = test::ReadBytes(home / "VELLAMOR.DAT");
  const auto recordAt = [](const std::string& bytes, int r) {
    return bytes.substr(static_cast<size_t>(r - 1) * kRecordBytes, kRecordBytes);
  };
  for (size_t i = 0; i < given.size(); ++i)
    EXPECT_EQ(recordAt(data, given[i]), std::string(records[i].bytes.begin(), records[i].bytes.end())) << i;
  EXPECT_EQ(recordAt(data, kept), recordAt(dataBefore, kept));
  EXPECT_EQ(test::ContactCount(ds.keys), 4);
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// An import whose save fails leaves the book's extras in memory as they
// were, with no entry for an add that was not stored, whether it saves the
// extras after (the extras file then begun beside the adds: untouched, no
// temporary left) or not.
TEST(ImportRules, AFailedImportLeavesTheBooksExtrasAsTheyWere) {
  for (bool savingExtras : {false, true}) {
    TempDir home;
    {
      DataSet ds;
      test::OpenDefault(ds, home);
      test::AddContact(ds, "Kept", "Kay");
    }
    const std::string extrasFile = test::ReadBytes(home / "VELLAMOR.DAT.extras");
    convert::ContactBook book;
    std::vector<std::string> messages;
    convert::OpenBook(book, {home / "VELLAMOR.DAT", home / "VELLAMOR.KEY", "VELLAMOR.DAT", false}, true, messages);
    const std::string extrasBefore = ExtrasImage(book.extras);
    convert::BookChanges ch;
    ch.adds.resize(3);
    for (size_t i = 0; i < ch.adds.size(); ++i) test::FillContact(ch.adds[i], "New" + std::to_string(i), "x");
    ch.addUids.resize(3);
    test::FaultGuard faults;
    // The records' flush: the journal's is the first; the key file's and
    // the extras file's temporaries are flushed when they are put in place.
    InjectFileFault(FileOp::Sync, 2, EIO);
    EXPECT_EQ(test::ErrorOf([&] {
                savingExtras ? convert::ApplyBookChangesAndSaveExtras(book, std::move(ch)) : convert::ApplyBookChanges(book, ch);
              }),
              57)
        << savingExtras;
    EXPECT_EQ(ExtrasImage(book.extras), extrasBefore) << savingExtras;
    EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.DAT.extras"), extrasFile) << savingExtras;
    EXPECT_EQ(test::HiddenFilesIn(home.path), "") << savingExtras;
  }
}

}  // namespace
}  // namespace vel
