// Records that hold contacts no key entry names (a lost or replaced key
// file) are never given out again, and the program tells the user once how
// to get them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "store/fault_scenarios.h"
#include "store/store_fixture.h"
#include "store/unnamed_records.h"
#include "support/monkey_run.h"
#include "support/seeing_io.h"

namespace vel::test {
namespace {

bool NoticeShown(const std::string& home) {
  auto io = std::make_unique<SeeingIo>();
  io->looked = "vellamor-convert rebuild --force";
  auto app = std::make_unique<App>();
  app->ui.io = io.get();
  io->Type(Key::Char(' '));
  for (int i = 0; i < 8; ++i) io->Type(Key::Char(keys::kEsc));
  Environment env;
  env.variables["VELLAMOR_HOME"] = home;
  EXPECT_EQ(RunStartUp(*app, "/NOTSR", env), 0) << io->screen.Dump();
  return io->seen;
}

TEST(UnnamedRecords, TheProgramTellsOnceAndAgainOnlyWhenThereAreOthers) {
  MonkeyDir dir;
  const std::string data = dir.Home() + "VELLAMOR.DAT", key = dir.Home() + "VELLAMOR.KEY";
  {
    DataSet ds;
    OpenDataSet(ds, data, key);
    AddContact(ds, "Adams", "Ann");
    AddContact(ds, "Gone", "Gus");
    DeleteContact(ds, EntryNamed(ds.keys, "Gone, Gus"));  // a blanked record is no contact
    EXPECT_EQ(FindUnnamedRecords(ds).count, 0);
  }
  EXPECT_FALSE(NoticeShown(dir.Home()));
  {
    // Lou's record without its entry, as a lost key file leaves it.
    DataSet ds;
    OpenDataSet(ds, data, key);
    FillContact(ds.record, "Lost", "Lou");
    WriteRecord(ds, 5);
    const UnnamedRecords u = FindUnnamedRecords(ds);
    EXPECT_EQ(u.count, 1);
    EXPECT_FALSE(u.told);
    int slot = 0, record = 0;
    ASSERT_TRUE(ReserveNew(ds, slot, record));
    EXPECT_NE(record, 5) << "a record holding a contact was handed out";
  }
  const std::string keyBefore = ReadBytes(key);
  EXPECT_TRUE(NoticeShown(dir.Home())) << "the first start does not tell";
  EXPECT_FALSE(NoticeShown(dir.Home())) << "the second start tells again";
  EXPECT_EQ(ReadBytes(key), keyBefore) << "telling changed the key file";
  {
    DataSet ds;
    OpenDataSet(ds, data, key);
    FillContact(ds.record, "Also", "Lost");
    WriteRecord(ds, 9);
  }
  EXPECT_TRUE(NoticeShown(dir.Home())) << "another record unnamed is not told about";
}

TEST(UnnamedRecords, EveryOneIsFoundWhereverItLies) {
  // Between named records, on both sides of where one read of records ends
  // and the next begins, and the last record of all.
  MonkeyDir dir;
  DataSet ds;
  OpenDataSet(ds, dir.Home() + "VELLAMOR.DAT", dir.Home() + "VELLAMOR.KEY");
  for (const char* last : {"Adams", "Baker", "Clark"}) AddContact(ds, last, "Ann");
  std::vector<int> lost = {5, 6, 799, kMaxNames};
  for (int r = 40; r <= 120; ++r) lost.push_back(r);  // longer than any one read
  for (int r : lost) {
    FillContact(ds.record, "Lost", std::to_string(r));
    WriteRecord(ds, r);
  }
  EXPECT_EQ(FindUnnamedRecords(ds).count, static_cast<int>(lost.size()));
}

TEST(UnnamedRecords, TheCommandNamesTheDataSet) {
  struct Case {
    const char* data;
    const char* command;
  };
  for (const Case& c : {Case{"VELLAMOR.DAT", "vellamor-convert rebuild --force"},
                        Case{"VELLDATA.007", "vellamor-convert rebuild --force --fileid 007"},
                        Case{"vellamor.012", "vellamor-convert rebuild --force --catalogue 012"}}) {
    DataSet ds;
    ds.dataFileName = std::string("dir/") + c.data;
    EXPECT_EQ(RebuildCommandFor(ds), c.command) << c.data;
  }
}

}  // namespace
}  // namespace vel::test
