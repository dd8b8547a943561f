// A deletion whose key file save fails must not have blanked the record yet:
// the key file on disk still lists the contact, so its record must still
// hold it.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/store_fixture.h"

namespace vel::test {
namespace {

TEST(DeleteFault, KeyFileSaveFailingKeepsTheContactsRecord) {
  for (FileOp op : {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Rename}) {
    TempDir dir;
    FaultGuard guard;
    DataSet ds;
    OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
    const int record = AddContact(ds, "Adams", "Ann", "2175550101");
    const std::string dataBefore = ReadBytes(ds.dataFileName);
    const std::string keyBefore = ReadBytes(ds.keyFileName);
    // The record's write comes after the key file's open, write and flush.
    InjectFileFault(op, 1, ENOSPC);
    EXPECT_EQ(ErrorOf([&] { DeleteContact(ds, 2); }), 61);
    ClearFileFaults();
    DataSet fresh;
    OpenDataSet(fresh, ds.dataFileName, ds.keyFileName);
    ASSERT_EQ(ReadBytes(ds.keyFileName), keyBefore);
    EXPECT_EQ(RecordNumberOf(fresh.keys, 2), record);
    EXPECT_EQ(ReadBytes(ds.dataFileName), dataBefore) << "the listed contact's record was blanked";
  }
}

TEST(DeleteFault, RecordWriteFailingAfterTheKeyFileLeavesTheContactDeleted) {
  TempDir dir;
  FaultGuard guard;
  DataSet ds;
  OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
  AddContact(ds, "Adams", "Ann");
  AddContact(ds, "Baker", "Bob");
  InjectFileFault(FileOp::Write, 3, EIO);  // the journal's write, the key file's, then the record's
  EXPECT_EQ(ErrorOf([&] { DeleteContact(ds, 2); }), 57);
  ClearFileFaults();
  DataSet fresh;
  OpenDataSet(fresh, ds.dataFileName, ds.keyFileName);
  EXPECT_EQ(ContactCount(fresh.keys), 1);
  EXPECT_EQ(EntryNamed(fresh.keys, "Baker, Bob"), 2);
}

}  // namespace
}  // namespace vel::test
