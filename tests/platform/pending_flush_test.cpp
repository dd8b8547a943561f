// A record file's flush on a thread of its own: its fault is counted where
// it begins, in the calling thread's order, and raised where the caller
// waits; one never waited for raises nothing; a kill armed at it ends the
// process where the caller waits, after what the caller did meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"
#include "platform/files/pending_flush.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vel {
namespace {

using test::ErrorOf;
using test::TempDir;

struct Faults {
  Faults() { ClearFileFaults(); }
  ~Faults() { ClearFileFaults(); }
};

constexpr int kLength = 16;

void OpenWithARecord(RecordFile& f, const TempDir& dir) {
  OpenRecordFile(f, dir / "BOOK.DAT", kLength);
  WriteRecordAt(f, 1, "0123456789abcdef");
}

TEST(PendingFlush, ItsFaultIsCountedWhereItBeginsAndRaisedWhereTheCallerWaits) {
  struct Case {
    const char* what;
    int err;     // of its flush; 0: none
    int number;  // raised by the wait
  };
  for (const Case& c : {Case{"flushed", 0, 0}, Case{"flush fails", EIO, 57}, Case{"disk full", ENOSPC, 61}}) {
    TempDir dir;
    RecordFile f;
    OpenWithARecord(f, dir);
    Faults faults;
    if (c.err != 0) InjectFileFault(FileOp::Sync, 1, c.err);
    PendingFlush pending(f);
    EXPECT_EQ(FileOpCount(FileOp::Sync), 1) << c.what;
    // The caller's own flush meanwhile is the second: a fault armed at it hits it.
    InjectFileFault(FileOp::Sync, 1, EIO);
    EXPECT_EQ(ErrorOf([&] { FlushRecordFile(f); }), 57) << c.what;
    EXPECT_EQ(ErrorOf([&] { pending.Wait(); }), c.number) << c.what;
    EXPECT_EQ(FileOpCount(FileOp::Sync), 2) << c.what;
  }
}

TEST(PendingFlush, OneNeverWaitedForRaisesNothing) {
  for (bool failing : {false, true}) {
    TempDir dir;
    RecordFile f;
    OpenWithARecord(f, dir);
    Faults faults;
    if (failing) InjectFileFault(FileOp::Sync, 1, EIO);
    EXPECT_EQ(ErrorOf([&] { PendingFlush pending(f); }), 0) << failing;
    EXPECT_EQ(dir.Read("BOOK.DAT"), "0123456789abcdef") << failing;
  }
}

TEST(PendingFlush, AKillAtItsFlushEndsTheProcessWhereTheCallerWaits) {
  for (bool waited : {true, false}) {
    TempDir dir;
    const pid_t child = fork();
    if (child == 0) {
      ClearFileFaults();
      InjectFileKill(FileOp::Sync, 1);
      RecordFile f;
      OpenWithARecord(f, dir);
      std::optional<PendingFlush> pending(f);
      WriteRecordAt(f, 2, "written meanwhil");
      if (waited) pending->Wait();
      pending.reset();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilledAtFaultStatus) << waited;
    EXPECT_EQ(dir.Read("BOOK.DAT"), "0123456789abcdefwritten meanwhil") << waited;
  }
}

}  // namespace
}  // namespace vel
