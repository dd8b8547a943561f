// A store whose key file save fails leaves the data file as it was: a change
// keeps the old record (the list still names it), an add leaves no record
// behind, and the key list in memory is the one on disk.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/store_fixture.h"

namespace vel::test {
namespace {

struct StoreFault {
  const char* what;
  FileOp op;
  int err;
  int number;
};

constexpr StoreFault kKeySaveFaults[] = {
    {"the key file read again fails", FileOp::Open, EACCES, 70},  // before anything is written
    {"no temporary file", FileOp::Open, EMFILE, 75},
    {"disk full", FileOp::Write, ENOSPC, 61},  // write 1 is the record's, 2 the key file's
    {"flush fails", FileOp::Sync, EIO, 57},
    {"rename fails", FileOp::Rename, EROFS, 70},
};

// Which call of op in a store is the key file save's: the record's write and
// its flush come first, and the key file is looked at before the change.
int KeyFileCall(const StoreFault& f) {
  if (f.op == FileOp::Write || f.op == FileOp::Sync) return 3;  // the journal's, the record's, the key file's
  return f.err == EMFILE ? 2 : 1;
}

// The record reaches the disk before the key file that names it: a store
// flushes four times (the journal, the record, the key file, the extras
// file), and when the key file's flush fails, nothing has been renamed yet,
// so the old key file stands.
TEST(StoreFault, TheRecordIsFlushedBeforeTheKeyFileIsReplaced) {
  TempDir dir;
  FaultGuard guard;
  DataSet ds;
  OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
  AddContact(ds, "Adams", "Ann");
  ClearFileFaults();
  AddContact(ds, "Baker", "Bob");
  EXPECT_EQ(FileOpCount(FileOp::Sync), 4);

  const std::string keyBefore = ReadBytes(ds.keyFileName);
  int slot = 0, record = 0;
  ASSERT_TRUE(ReserveNew(ds, slot, record));
  FillContact(ds.record, "Clark", "Cy");
  ClearFileFaults();
  InjectFileFault(FileOp::Sync, 3, EIO);
  EXPECT_EQ(ErrorOf([&] { StoreContact(ds, slot, record); }), 57);
  EXPECT_EQ(FileOpCount(FileOp::Rename), 0);
  EXPECT_EQ(ReadBytes(ds.keyFileName), keyBefore);
}

TEST(StoreFault, ChangeWhoseKeyFileSaveFailsKeepsTheOldRecord) {
  for (const StoreFault& f : kKeySaveFaults) {
    TempDir dir;
    FaultGuard guard;
    DataSet ds;
    OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
    const int record = AddContact(ds, "Adams", "Ann", "2175550101", "old notes");
    const std::string dataBefore = ReadBytes(ds.dataFileName);
    const KeyList keysBefore = ds.keys;
    FillContact(ds.record, "Young", "Ann", "2175550101", "new notes");
    InjectFileFault(f.op, KeyFileCall(f), f.err);
    EXPECT_EQ(ErrorOf([&] { StoreContact(ds, 2, record); }), f.number) << f.what;
    EXPECT_EQ(FirstDifference(ReadBytes(ds.dataFileName), dataBefore), -1) << f.what << ": the record changed";
    EXPECT_TRUE(ds.keys.block == keysBefore.block) << f.what << ": the list in memory is not the one on disk";
  }
}

TEST(StoreFault, AddWhoseKeyFileSaveFailsLeavesNoRecord) {
  for (const StoreFault& f : kKeySaveFaults) {
    TempDir dir;
    FaultGuard guard;
    DataSet ds;
    OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
    AddContact(ds, "Adams", "Ann");
    const std::string dataBefore = ReadBytes(ds.dataFileName);
    int slot = 0, record = 0;
    ASSERT_TRUE(ReserveNew(ds, slot, record));
    FillContact(ds.record, "Baker", "Bob");
    InjectFileFault(f.op, KeyFileCall(f), f.err);
    EXPECT_EQ(ErrorOf([&] { StoreContact(ds, slot, record); }), f.number) << f.what;
    EXPECT_EQ(FirstDifference(ReadBytes(ds.dataFileName), dataBefore), -1) << f.what << ": a record was left";
    ClearFileFaults();
    int slotAgain = 0, recordAgain = 0;
    ASSERT_TRUE(ReserveNew(ds, slotAgain, recordAgain));
    EXPECT_EQ(recordAgain, record) << f.what << ": the record number is lost for good";
  }
}

}  // namespace
}  // namespace vel::test
