// The key file is replaced atomically: a save that fails or is killed at any
// point leaves a key file that loads as the old key list or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <random>
#include <thread>

#include "store_fixture.h"

namespace vel {
namespace {

using test::ErrorOf;
using test::ReadBytes;
using test::TempDir;

TEST(SystemErrorNumber, MapsErrnoToRunTimeErrors) {
  struct Case { int err, number; };
  for (const Case& c : std::vector<Case>{{ENOSPC, 61}, {EDQUOT, 61}, {EACCES, 70}, {EPERM, 70},
                                         {EROFS, 70}, {ENOENT, 76}, {ENOTDIR, 76}, {EIO, 57},
                                         {EBADF, 75}, {EISDIR, 75}, {EMFILE, 75}, {ENAMETOOLONG, 75}}) {
    EXPECT_EQ(SystemErrorNumber(c.err), c.number) << std::strerror(c.err);
  }
}

struct AtomicSaveTest : ::testing::Test {
  TempDir dir;
  test::FaultGuard faults;
  DataSet ds;
  std::string oldImage, newImage;
  void SetUp() override {
    OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
    test::AddContact(ds, "Old", "List");
    oldImage = ReadBytes(ds.keyFileName);
    PutKeyEntry(ds.keys, 3, "Pending", "", 3);
    newImage = KeyFileImage(ds.keys);
  }
  // The key file as the next start of the program would load it.
  std::string LoadedImage() {
    DataSet fresh;
    OpenDataSet(fresh, ds.dataFileName, ds.keyFileName);
    return KeyFileImage(fresh.keys);
  }
};

TEST_F(AtomicSaveTest, FailureAtEveryStepLeavesTheOldKeyFileAndNoTemporary) {
  struct Case { const char* what; FileOp op; int err; size_t partial; int number; };
  for (const Case& c : std::vector<Case>{
           {"temporary file not created", FileOp::Open, EACCES, 0, 70},
           {"write fails at once", FileOp::Write, ENOSPC, 0, 61},
           {"write cut after 1 byte", FileOp::Write, ENOSPC, 1, 61},
           {"write cut after the header", FileOp::Write, EIO, 7, 57},
           {"write cut in the block", FileOp::Write, ENOSPC, 13000, 61},
           {"write cut before the end mark", FileOp::Write, EDQUOT, 26440, 61},
           {"flush fails", FileOp::Sync, EIO, 0, 57},
           {"rename fails", FileOp::Rename, EROFS, 0, 70},
       }) {
    ClearFileFaults();
    InjectFileFault(c.op, 1, c.err, c.partial);
    EXPECT_EQ(ErrorOf([&] { KeyListSave(ds); }), c.number) << c.what;
    EXPECT_EQ(ReadBytes(ds.keyFileName), oldImage) << c.what;
    EXPECT_EQ(LoadedImage(), oldImage) << c.what;
    auto names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"VELLAMOR.DAT", "VELLAMOR.DAT.extras", "VELLAMOR.KEY"})) << c.what;
  }
  ClearFileFaults();
  KeyListSave(ds);  // the disk is back: the same list saves
  EXPECT_EQ(LoadedImage(), newImage);
}

TEST_F(AtomicSaveTest, DirectoryFlushFailingAfterTheRenameReportsButKeepsTheNewFile) {
  InjectFileFault(FileOp::SyncDir, 1, EIO);
  EXPECT_EQ(ErrorOf([&] { KeyListSave(ds); }), 57);
  EXPECT_EQ(LoadedImage(), newImage);
}

TEST_F(AtomicSaveTest, StoreOnAFullDiskReports61AndKeepsTheOldKeyFile) {
  InjectFileFault(FileOp::Write, 2, ENOSPC, 100);  // the record goes in, the key file does not
  test::FillContact(ds.record, "Third", "Try");
  EXPECT_EQ(ErrorOf([&] { StoreContact(ds, 4, 4); }), 61);
  EXPECT_EQ(ReadBytes(ds.keyFileName), oldImage);
  ClearFileFaults();
  EXPECT_FALSE(BeginChange(ds));  // the lock was let go and nothing is pending on disk
  EndChange(ds);
}

// A child saves two key lists in turn as fast as it can and is killed at a
// random moment, again and again: every key file left behind loads, as one of
// the two.
TEST_F(AtomicSaveTest, ChildKilledDuringSavesLeavesOldOrNew) {
  KeyList a = ds.keys, b = ds.keys;
  PutKeyEntry(b, 4, "Other", "", 4);
  const std::string imageA = KeyFileImage(a), imageB = KeyFileImage(b);
  std::mt19937 random(12345);
  int killedWhileSaving = 0;
  for (int round = 0; round < 25; ++round) {
    ::pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DataSet mine;
      mine.keyFileName = ds.keyFileName;
      for (int n = 0;; ++n) {
        mine.keys = n % 2 ? a : b;
        KeyListSave(mine);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 8000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    killedWhileSaving += WIFSIGNALED(status);
    std::string loaded = LoadedImage();
    EXPECT_TRUE(loaded == imageA || loaded == imageB || loaded == oldImage) << "round " << round;
  }
  EXPECT_EQ(killedWhileSaving, 25);
}

// A real full disk and a read-only one: a small tmpfs, when this test may
// mount one (root with the capability); otherwise the injected faults above
// stand for it.
struct SmallDisk {
  TempDir mountPoint;
  bool mounted = false;
  explicit SmallDisk(const char* options) {
    mounted = ::mount("tmpfs", mountPoint.path.c_str(), "tmpfs", 0, options) == 0;
  }
  ~SmallDisk() {
    if (mounted) ::umount2(mountPoint.path.c_str(), MNT_DETACH);
  }
};

TEST(RealDisk, FullTmpfsReports61AndKeepsTheOldKeyFile) {
  SmallDisk disk("size=80k,mode=0700");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  const std::string& dir = disk.mountPoint.path;
  DataSet ds;
  OpenDataSet(ds, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY");
  test::AddContact(ds, "Before", "Full");
  std::string before = ReadBytes(ds.keyFileName);
  // Fill what is left of the disk.
  std::string filler(4096, 'x');
  FILE* f = std::fopen((dir + "filler").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size() && std::fflush(f) == 0) {
  }
  std::fclose(f);
  PutKeyEntry(ds.keys, 3, "After", "", 3);
  EXPECT_EQ(ErrorOf([&] { KeyListSave(ds); }), kErrDiskFull);
  EXPECT_EQ(ReadBytes(ds.keyFileName), before);
  DataSet again;
  OpenDataSet(again, ds.dataFileName, ds.keyFileName);
  EXPECT_EQ(KeyFileImage(again.keys), before);
}

TEST(RealDisk, ReadOnlyFileSystemReports70) {
  SmallDisk disk("size=200k");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  const std::string& dir = disk.mountPoint.path;
  {
    DataSet ds;
    OpenDataSet(ds, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY");
    test::AddContact(ds, "Written", "Before");
  }
  ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  DataSet ds;
  EXPECT_EQ(ErrorOf([&] { OpenDataSet(ds, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY"); }), kErrPermissionDenied);
  ds.keyFileName = dir + "VELLAMOR.KEY";
  EXPECT_EQ(ErrorOf([&] { KeyListSave(ds); }), kErrPermissionDenied);
}

TEST(RealDisk, MissingDirectoryIsPathNotFound) {
  TempDir dir;
  DataSet ds;
  EXPECT_EQ(ErrorOf([&] { OpenDataSet(ds, dir / "gone/VELLAMOR.DAT", dir / "gone/VELLAMOR.KEY"); }), kErrPathNotFound);
}

}  // namespace
}  // namespace vel
