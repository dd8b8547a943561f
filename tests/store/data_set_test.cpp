// The changes of one data set by one copy: ReserveNew, StoreContact,
// DeleteContact and the records they reach.
#include <gtest/gtest.h>

#include <cstring>

#include "store_fixture.h"

namespace vel {
namespace {

using test::ErrorOf;
using test::ReadBytes;
using test::TempDir;

// Each test starts with an opened, empty data set in a temporary directory of its own. `dir` is
// declared before `dat` and `key` because their initializers read it, and members are built in
// declaration order.
struct DataSetTest : ::testing::Test {
  TempDir dir;
  test::FaultGuard faults;
  DataSet ds;
  std::string dat = dir / "VELLAMOR.DAT", key = dir / "VELLAMOR.KEY";
  void SetUp() override { OpenDataSet(ds, dat, key); }
  // Records count from 1 and lie end to end, so record 2 starts at byte 295. The file is read
  // afresh on each call; `substr` throws if it ends before the record starts.
  std::string RecordBytes(int r) { return ReadBytes(dat).substr(static_cast<size_t>(r - 1) * 295, 295); }
  // Puts a contact in the data file without listing it in the keys, which is the state a lost key
  // file leaves behind. It overwrites `ds.record`.
  void WriteContactRecord(int r, const std::string& last) {
    test::FillContact(ds.record, last, "Kept");
    WriteRecord(ds, r);
  }
};

TEST_F(DataSetTest, FirstContactOfANewDataSetIsSlot2Record2In590Bytes) {
  int slot = 0, record = 0;
  ASSERT_TRUE(ReserveNew(ds, slot, record));
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(record, 2);
  EXPECT_FALSE(test::Exists(key));  // reserving writes nothing
  test::FillContact(ds.record, "Doe", "Jane", "5550001111", "met in Oslo");
  // Copied before the store, so the file is compared with what was handed in and not with what the
  // buffer holds afterwards.
  ContactRecord stored = ds.record;
  ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
  std::string data = ReadBytes(dat);
  ASSERT_EQ(data.size(), 590u);
  EXPECT_EQ(data.substr(295), std::string(stored.bytes.data(), 295));
  // An entry is 33 bytes: the name padded to 20, the phone in 10, and the record number
  // right-aligned in 3.
  EXPECT_EQ(ds.keys.Entry(2), "Doe, Jane           5550001111  2");
  EXPECT_TRUE(EntryIsFree(ds.keys, 1));
}

// Contacts fill entries from 2 up, so three held numbers give slot 5. The record search starts at
// the slot's own number: with 5, 6 and 7 held it goes on to 8. Past 800 it starts again at 3, so a
// list holding 3 to 800 is refused although record 2 is free.
TEST(ReserveNewRule, SlotAndRecordNumberTable) {
  std::vector<int> full, onlyOneAndTwoFree, highTaken;
  for (int r = 2; r <= 800; ++r) full.push_back(r);
  for (int r = 3; r <= 800; ++r) onlyOneAndTwoFree.push_back(r);
  for (int r = 4; r <= 800; ++r) highTaken.push_back(r);  // 797 contacts, slot 799
  struct Case { const char* what; std::vector<int> held; bool ok; int slot, record; };
  for (const Case& c : std::vector<Case>{
           {"new data set", {}, true, 2, 2},
           {"numbers follow the slot", {2, 3, 4}, true, 5, 5},
           {"a hole at or after the slot is reused", {2, 3, 9}, true, 5, 5},
           {"held numbers are skipped", {5, 6, 7}, true, 5, 8},
           {"the second pass starts at 3", highTaken, true, 799, 3},
           {"799 contacts", full, false, 0, 0},
           {"only 1 and 2 free", onlyOneAndTwoFree, false, 0, 0},
       }) {
    TempDir dir;
    DataSet ds;
    OpenDataSet(ds, dir / "D", dir / "K");
    // Replaces the list in memory alone. The data file stays empty, so the held numbers by
    // themselves decide which record is free.
    ds.keys = test::KeysHolding(c.held);
    int slot = 0, record = 0;
    EXPECT_EQ(ReserveNew(ds, slot, record), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(std::make_pair(slot, record), std::make_pair(c.slot, c.record)) << c.what;
    }
    EXPECT_TRUE(EntryIsFree(ds.keys, 1)) << c.what;
  }
}

// The key list is empty while records 2, 3, 4 and 7 hold contacts, so the data file has to be
// consulted before a number is given out.
TEST_F(DataSetTest, LostKeyFileDoesNotHandOutRecordsThatHoldContacts) {
  for (int r = 2; r <= 4; ++r) WriteContactRecord(r, "Old" + std::to_string(r));
  // A record deleted by this program (blanks) and one never written (0x00).
  ClearRecord(ds.record);
  // Writing record 6 past the end of the file leaves record 5 as a gap of 0x00 bytes.
  WriteRecord(ds, 6);
  WriteContactRecord(7, "Old7");
  int slot = 0, record = 0;
  ASSERT_TRUE(ReserveNew(ds, slot, record));
  EXPECT_EQ(std::make_pair(slot, record), std::make_pair(2, 5));  // 5 was never written: 0x00
  std::string before = RecordBytes(2);
  // The adds start looking at records 2, 3 and 4 in turn. The first ends at 5, the second passes 5
  // and takes 6, and the third also passes the unlisted contact in 7 and takes 8.
  test::AddContact(ds, "New", "A");
  test::AddContact(ds, "New", "B");
  test::AddContact(ds, "New", "C");
  EXPECT_EQ(RecordBytes(2), before);
  EXPECT_EQ(GetField(ds.record, Field::LastName).substr(0, 3), "New");
  std::vector<int> given;
  for (int i = 2; i <= 4; ++i) given.push_back(RecordNumberOf(ds.keys, i));
  // Entries are ordered by name, so the numbers are sorted to compare which were given, whatever
  // their place in the list.
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<int>{5, 6, 8}));
}

TEST_F(DataSetTest, ChangeKeepsRecordNumberAndResorts) {
  int zed = test::AddContact(ds, "Zed", "A");
  test::AddContact(ds, "Mid", "B");
  int slot = test::EntryNamed(ds.keys, "Zed, A");
  ASSERT_EQ(slot, 3);
  // The buffer still holds Mid from the last add; Zed's record must be loaded before one field of
  // it is changed.
  ASSERT_TRUE(ReadRecord(ds, zed));
  SetField(ds.record, Field::LastName, "Able");
  ASSERT_EQ(StoreContact(ds, slot, zed), StoreOutcome::Stored);
  EXPECT_EQ(ds.keys.Entry(2), "Able, A                         2");
  EXPECT_EQ(test::ContactCount(ds.keys), 2);
  EXPECT_EQ(ReadBytes(key), KeyFileImage(ds.keys));
}

TEST_F(DataSetTest, EmptyNameIsNotStoredAndWritesNothing) {
  test::AddContact(ds, "Keep", "Me");
  std::string keyBefore = ReadBytes(key), datBefore = ReadBytes(dat);
  KeyList listBefore = ds.keys;
  // Both name fields are blanks and the phone is filled: a phone number alone does not make a
  // contact that can be stored.
  test::FillContact(ds.record, "   ", "  ", "5551112222");
  // Restarts the call counts, so the writes of the add above are not counted.
  ClearFileFaults();
  EXPECT_EQ(StoreContact(ds, 2, 2), StoreOutcome::EmptyName);  // a change that blanks both names
  EXPECT_EQ(StoreContact(ds, 3, 3), StoreOutcome::EmptyName);  // an add
  EXPECT_EQ(FileOpCount(FileOp::Write), 0);
  EXPECT_EQ(ds.keys.block, listBefore.block);
  EXPECT_EQ(ReadBytes(key), keyBefore);
  EXPECT_EQ(ReadBytes(dat), datBefore);
}

TEST_F(DataSetTest, DeleteFifthOfTenShiftsBlanksAndSaves) {
  for (int n = 0; n < 10; ++n) test::AddContact(ds, std::string("Name") + char('A' + n), "x");
  // Ten contacts fill entries 2 to 11, so entry 5 is the fourth of them and six entries have to
  // move down.
  int r = RecordNumberOf(ds.keys, 5);
  ds.record.bytes[kReservedOffset] = 'R';
  WriteRecord(ds, r);  // the record carries a Reserved byte of its own
  KeyList before = ds.keys;
  ASSERT_TRUE(DeleteContact(ds, 5));
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(ds.keys.Entry(i), before.Entry(i));
  for (int i = 5; i <= 10; ++i) EXPECT_EQ(ds.keys.Entry(i), before.Entry(i + 1));
  EXPECT_TRUE(EntryIsFree(ds.keys, 11));
  EXPECT_EQ(ds.keys.Entry(800), std::string(33, ' '));
  // The 294 bytes before Reserved become blanks, while the Reserved byte written above survives
  // the delete.
  EXPECT_EQ(RecordBytes(r), std::string(294, ' ') + "R");
  EXPECT_EQ(ReadBytes(key), KeyFileImage(ds.keys));
}

TEST_F(DataSetTest, DeleteOfAFreeEntryDoesNothingAndSavesNothing) {
  test::AddContact(ds, "Only", "One");
  std::string keyBefore = ReadBytes(key);
  ClearFileFaults();
  // Entry 1 is kept blank, 3 is the first free entry and 800 the last; 0, 801 and -4 lie outside
  // the list.
  for (int i : {1, 3, 800, 0, 801, -4}) EXPECT_FALSE(DeleteContact(ds, i)) << i;
  EXPECT_EQ(FileOpCount(FileOp::Write), 0);
  EXPECT_EQ(FileOpCount(FileOp::Rename), 0);
  EXPECT_EQ(ReadBytes(key), keyBefore);
}

// Key files from elsewhere may hold any bytes as record numbers.
TEST_F(DataSetTest, ForeignRecordNumbersNeverReachOutsideTheRecords) {
  // The number field as blanks, zero, a negative, letters, and two values above the last record,
  // 800.
  for (const char* field : {"   ", "  0", "-12", "abc", "999", "801"}) {
    TempDir here;
    DataSet d;
    OpenDataSet(d, here / "D", here / "K");
    test::AddContact(d, "Real", "One");  // record 2
    // Name and phone take the first 30 bytes of the entry; the record number follows at offset 30.
    std::memcpy(d.keys.EntryData(3), "Foreign, Entry      5550000000", 30);
    std::memcpy(d.keys.EntryData(3) + 30, field, 3);
    KeyListSave(d);
    test::FillContact(d.record, "Untouched", "Buffer");
    // A number outside the records is refused before the buffer is touched, unlike a read past the
    // end of the file, which fills it with zeros.
    EXPECT_FALSE(ReadRecord(d, RecordNumberOf(d.keys, 3))) << field;
    EXPECT_EQ(GetField(d.record, Field::LastName).substr(0, 9), "Untouched") << field;
    // A change gives the entry a record of its own, numbered as a new
    // contact's would be (the first free slot is 4)...
    test::FillContact(d.record, "Foreign", "Changed");
    ASSERT_EQ(StoreContact(d, 3, RecordNumberOf(d.keys, 3)), StoreOutcome::Stored) << field;
    int at = test::EntryNamed(d.keys, "Foreign, Changed");
    ASSERT_NE(at, 0) << field;
    EXPECT_EQ(RecordNumberOf(d.keys, at), 4) << field;
    EXPECT_EQ(test::ContactCount(d.keys), 2) << field;  // the same entry, not a second one
    // Record 4 ends at byte 1180, so the file grows over record 3, which no entry uses.
    EXPECT_EQ(ReadBytes(here / "D").size(), 4u * 295) << field;
    // ...and a delete of another such entry writes no record.
    std::memcpy(d.keys.EntryData(4), "Second, Foreign     5550000000", 30);
    std::memcpy(d.keys.EntryData(4) + 30, field, 3);
    ClearFileFaults();
    ASSERT_TRUE(DeleteContact(d, 4)) << field;
    // A delete with a usable record number makes three writes: the journal, the key file and the
    // record.
    EXPECT_EQ(FileOpCount(FileOp::Write), 1) << field;  // the key file only
    EXPECT_EQ(test::ContactCount(d.keys), 2) << field;
  }
}

TEST_F(DataSetTest, WriteRecordOutsideOneTo800IsError5) {
  // Reading such a number returns false, but writing to it raises an error, so a contact cannot be
  // dropped silently.
  for (int n : {0, -1, 801}) EXPECT_EQ(ErrorOf([&] { WriteRecord(ds, n); }), kErrIllegalArgument) << n;
  EXPECT_EQ(ReadBytes(dat), "");
}

TEST_F(DataSetTest, ReadPastTheEndGivesZerosAndEndOfFile) {
  test::AddContact(ds, "Two", "x");
  EXPECT_TRUE(ReadRecord(ds, 2));
  EXPECT_FALSE(ds.dataFile.endOfFile);
  // The file is 590 bytes long, so record 3 would start exactly at its end. The zeros this leaves
  // in the buffer count as a blank record.
  EXPECT_FALSE(ReadRecord(ds, 3));
  EXPECT_TRUE(ds.dataFile.endOfFile);
  EXPECT_EQ(std::string(ds.record.bytes.data(), 295), std::string(295, '\0'));
}

TEST_F(DataSetTest, FullListRefusesAnAddAndKeepsEntry1Blank) {
  ds.keys = test::KeysHolding([] {
    std::vector<int> all;
    for (int r = 2; r <= 800; ++r) all.push_back(r);
    return all;
  }());
  int slot = -1, record = -1;
  EXPECT_FALSE(ReserveNew(ds, slot, record));
  test::FillContact(ds.record, "One", "Toomany");
  // The contact has a name, so the refusal comes from the full list and not from the empty name
  // check.
  EXPECT_EQ(StoreContact(ds, 0, 0), StoreOutcome::NoRoom);
  EXPECT_TRUE(EntryIsFree(ds.keys, 1));
  EXPECT_EQ(ReadBytes(dat), "");
}

TEST_F(DataSetTest, ReopenShowsWhatWasStored) {
  test::AddContact(ds, "Persist", "Ent", "1234567890");
  DataSet again;
  OpenDataSet(again, dat, key);
  EXPECT_EQ(again.keys.block, ds.keys.block);
  ASSERT_TRUE(ReadRecord(again, 2));
  // Compares all 295 bytes, the Reserved byte included.
  EXPECT_EQ(again.record.bytes, ds.record.bytes);
}

TEST(CreateDataSetFiles, WritesAnEmptyKeyFileButNeverWipesAnIndex) {
  TempDir dir;
  CreateDataSetFiles(dir / "VELLAMOR.003", dir / "VELLKEY.003");
  EXPECT_EQ(ReadBytes(dir / "VELLKEY.003"), KeyFileImage(KeyList{}));
  EXPECT_EQ(ReadBytes(dir / "VELLAMOR.003"), "");
  EXPECT_EQ(test::ModeOf(dir / "VELLKEY.003"), 0600u);

  // Files of a data set whose catalogue entry was lost.
  DataSet old;
  OpenDataSet(old, dir / "VELLAMOR.004", dir / "VELLKEY.004");
  test::AddContact(old, "Still", "Here");
  std::string index = ReadBytes(dir / "VELLKEY.004");
  // The key file already lists a contact, so creating the data set again must leave it byte for
  // byte as it was.
  CreateDataSetFiles(dir / "VELLAMOR.004", dir / "VELLKEY.004");
  EXPECT_EQ(ReadBytes(dir / "VELLKEY.004"), index);

  test::WriteBytes(dir / "VELLKEY.005", "damaged");
  // An existing key file that cannot be read as one raises error 54 and is kept, not replaced by
  // an empty list.
  EXPECT_EQ(ErrorOf([&] { CreateDataSetFiles(dir / "VELLAMOR.005", dir / "VELLKEY.005"); }), 54);
  EXPECT_EQ(ReadBytes(dir / "VELLKEY.005"), "damaged");
}

}  // namespace
}  // namespace vel
