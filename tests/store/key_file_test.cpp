// The key file: its bytes, damaged files, lookup without regard to case and
// the modes of new files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store_fixture.h"

namespace vel {
namespace {

using test::ErrorOf;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Checks how a data set's key file is read and saved, through real files in a temporary directory
// that each test gets afresh. A test first plants whatever files it needs, then opens the data
// set, and from there looks at the loaded list, the error number or the bytes and modes on disk.
// Opening is a separate step rather than part of the set-up because the planted files must be
// there before it. Expected images come either from a builder independent of the program's own or,
// where only agreement matters, from the program's image of the list.
struct KeyFileTest : ::testing::Test {
  TempDir dir;
  test::FaultGuard faults;
  DataSet ds;
  // Both paths are built from dir, so dir must stay declared before them: members are initialised
  // in order of declaration.
  std::string dat = dir / "VELLAMOR.DAT", key = dir / "VELLAMOR.KEY";
  void Open() { OpenDataSet(ds, dat, key); }
};

// The expected file, built by hand from the layout rather than by the code
// under test: 0xFD, two zero words, 26433 little-endian, the block, 0x1A.
std::string HandMadeKeyFile(const std::vector<std::string>& entries) {
  std::string block(2 * 33, ' ');  // slot 0 and entry 1
  for (const std::string& e : entries) block += e;
  // Pads to 801 slots of 33 bytes, 0 to 800, which is 26433.
  block.resize(26433, ' ');
  // The explicit length 7 keeps the zero bytes, at which a plain literal would end. 0x41 0x67 is
  // 0x6741, or 26433, low byte first.
  return std::string("\xFD\0\0\0\0\x41\x67", 7) + block + "\x1A";
}

TEST_F(KeyFileTest, SavedKeyFileIsByteExact) {
  Open();
  test::AddContact(ds, "smith", "John", "5551234567");
  test::AddContact(ds, "Adams", "Mary");
  test::AddContact(ds, "", "Cher", "2125550000");
  // Records are given out in the order of adding (smith 2, Adams 3, Cher 4), while entries stand
  // in name order, so the numbers read 3, 4, 2.
  std::string want = HandMadeKeyFile({
      "Adams, Mary                     3",
      "Cher                2125550000  4",
      "smith, John         5551234567  2",
  });
  std::string got = ReadBytes(key);
  // 7 header bytes, 26433 of block and the end mark.
  ASSERT_EQ(got.size(), 26441u);
  EXPECT_EQ(test::FirstDifference(got, want), -1);
}

TEST_F(KeyFileTest, KeyFileOfElsewhereLoadsWithHeaderWordsIgnored) {
  std::string bytes = HandMadeKeyFile({"Zorro, Don          0000000000 17"});
  bytes[1] = '\x12', bytes[2] = '\x34', bytes[3] = '\x56', bytes[4] = '\x78';  // a DOS segment:offset
  bytes.back() = 'x';  // the end mark is not checked
  WriteBytes(key, bytes + "trailing bytes are ignored");
  Open();
  EXPECT_EQ(ds.keys.Entry(2), "Zorro, Don          0000000000 17");
  EXPECT_EQ(RecordNumberOf(ds.keys, 2), 17);
}

TEST_F(KeyFileTest, DamagedKeyFilesAreError54AndLoadNothing) {
  std::string good = HandMadeKeyFile({"Kept, Contact                  2"});
  struct Case { const char* what; std::string bytes; };
  std::string wrongLength = good, zeroLength = good, longer = good;
  // Only the low byte changes: 0x6740 is 26432, one less than the block.
  wrongLength[5] = '\x40';
  zeroLength[5] = zeroLength[6] = '\0';
  longer[6] = '\x68';  // 26689: more than the block holds
  std::string notFd = good;
  notFd[0] = 'F';
  for (const Case& c : std::vector<Case>{
           {"empty", ""}, {"first byte not 0xFD", notFd}, {"header only", good.substr(0, 7)},
           {"a byte short of the block", good.substr(0, 26439)}, {"length word 26432", wrongLength},
           {"length word 0", zeroLength}, {"length word above 26433", longer}, {"one byte", "\xFD"}}) {
    TempDir here;
    WriteBytes(here / "VELLAMOR.KEY", c.bytes);
    DataSet d;
    // An entry already in memory shows that a failed load empties the list instead of leaving the
    // earlier one.
    PutKeyEntry(d.keys, 2, "Earlier", "", 9);
    EXPECT_EQ(ErrorOf([&] { OpenDataSet(d, here / "VELLAMOR.DAT", here / "VELLAMOR.KEY"); }), 54) << c.what;
    EXPECT_TRUE(EntryIsFree(d.keys, 2)) << c.what << ": cleared, nothing loaded";
    // Nothing may overwrite what is still there: no change, no save.
    test::FillContact(d.record, "New", "One");
    // The failed load must be remembered by the data set: saving its empty list would wipe out a
    // file that might still be rescued.
    EXPECT_EQ(ErrorOf([&] { StoreContact(d, 2, 2); }), 54) << c.what;
    EXPECT_EQ(ErrorOf([&] { KeyListSave(d); }), 54) << c.what;
    EXPECT_EQ(ReadBytes(here / "VELLAMOR.KEY"), c.bytes) << c.what;
    EXPECT_EQ(ReadBytes(here / "VELLAMOR.DAT"), "") << c.what;
  }
}

TEST_F(KeyFileTest, EndMarkMissingStillLoads) {
  // Drops the last of the 26441 bytes, so the block is still whole; one byte less is error 54.
  WriteBytes(key, HandMadeKeyFile({"Short, File                    2"}).substr(0, 26440));
  Open();
  EXPECT_EQ(RecordNumberOf(ds.keys, 2), 2);
}

TEST_F(KeyFileTest, MissingKeyFileIsAnEmptyDataSetAndCreatesNothingButTheDataFile) {
  PutKeyEntry(ds.keys, 2, "From before", "", 2);
  Open();
  EXPECT_EQ(FirstFreeSlot(ds.keys), 2);
  // The key file first appears with a save, not with opening.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VELLAMOR.DAT"});
}

TEST_F(KeyFileTest, FilesCopiedFromDosAreFoundWithoutRegardToCase) {
  KeyList keys;
  PutKeyEntry(keys, 2, "Lower, Case", "", 2);
  WriteBytes(dir / "vellamor.key", KeyFileImage(keys));
  // Two blank records of 295 bytes. Record 2 is held by the entry above, so the contact added
  // below gets record 3 and the file grows to 885 bytes.
  WriteBytes(dir / "Vellamor.Dat", std::string(590, ' '));
  Open();
  EXPECT_EQ(RecordNumberOf(ds.keys, 2), 2);
  test::AddContact(ds, "Another", "One");
  auto names = dir.Names();
  std::sort(names.begin(), names.end());
  // Replaced, not doubled; the extras file takes the data file's spelling.
  EXPECT_EQ(names, (std::vector<std::string>{"Vellamor.Dat", "Vellamor.Dat.extras", "vellamor.key"}));
  EXPECT_EQ(ReadBytes(dir / "vellamor.key"), KeyFileImage(ds.keys));
  EXPECT_EQ(ReadBytes(dir / "Vellamor.Dat").size(), 3u * 295);
}

TEST_F(KeyFileTest, NewFilesAreMode0600AndAReplacedFileKeepsItsMode) {
  ::umask(022);
  Open();
  test::AddContact(ds, "Private", "Data");
  // Under umask 022 a file created with the usual 0666 would come out as 0644, so 0600 must be
  // asked for explicitly.
  EXPECT_EQ(test::ModeOf(dat), 0600u);
  EXPECT_EQ(test::ModeOf(key), 0600u);
  ::chmod(key.c_str(), 0640);
  test::AddContact(ds, "Second", "Save");
  EXPECT_EQ(test::ModeOf(key), 0640u);
}

TEST_F(KeyFileTest, SymbolicLinkToTheKeyFileStaysALink) {
  TempDir elsewhere;
  KeyList keys;
  WriteBytes(elsewhere / "real.key", KeyFileImage(keys));
  ASSERT_EQ(::symlink((elsewhere / "real.key").c_str(), key.c_str()), 0);
  Open();
  test::AddContact(ds, "Through", "Link");
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A rename onto the link's own path
  // would put a plain file in its place.
  ASSERT_EQ(::lstat(key.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(elsewhere / "real.key"), KeyFileImage(ds.keys));
}

TEST_F(KeyFileTest, SaveIsOneWriteOfTheWholeFileFlushedAndRenamed) {
  Open();
  // Sets the call counts back, so that what opening did is not counted.
  ClearFileFaults();
  KeyListSave(ds);
  EXPECT_EQ(FileOpCount(FileOp::Write), 1);
  EXPECT_EQ(FileOpCount(FileOp::Sync), 1);
  EXPECT_EQ(FileOpCount(FileOp::Rename), 1);
  // The directory is flushed too, since the rename is a change to the directory and not to the
  // file.
  EXPECT_EQ(FileOpCount(FileOp::SyncDir), 1);
  EXPECT_EQ(ReadBytes(key).size(), 26441u);
}

}  // namespace
}  // namespace vel
