// Runs of records written and the file flushed on a thread of their own:
// the runs land where they belong once finished; a failing write raises at
// the finish and writes no run after it; the faults are counted where the
// writes begin, before the caller's next call.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"
#include "platform/files/pending_record_writes.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vel {
namespace {

using test::ErrorOf;
using test::TempDir;

constexpr int kLength = 4;

struct Faults {
  Faults() { ClearFileFaults(); }
  ~Faults() { ClearFileFaults(); }
};

TEST(PendingRecordWrites, TheRunsLandInPlaceAndAFailedWriteStopsTheRest) {
  struct Case {
    const char* what;
    int failingWrite;  // 0: none
    FileOp op;
    int number;
    const char* after;
  };
  for (const Case& c : {
           Case{"whole", 0, FileOp::Write, 0, "1111AAAABBBB3333CCCC"},
           Case{"the second run's write fails", 2, FileOp::Write, 61, "1111AAAABBBB3333"},
           Case{"the flush fails", 1, FileOp::Sync, 57, "1111AAAABBBB3333CCCC"},
       }) {
    TempDir dir;
    dir.Write("R.DAT", "1111222222223333");
    RecordFile f;
    OpenRecordFile(f, dir / "R.DAT", kLength);
    Faults faults;
    if (c.failingWrite != 0) InjectFileFault(c.op, c.failingWrite, c.op == FileOp::Write ? ENOSPC : EIO);
    const std::string first = "AAAABBBB", second = "CCCC";
    EXPECT_EQ(ErrorOf([&] {
                PendingRecordWrites writes(f, {{2, 2, first.data()}, {5, 1, second.data()}});
                // Counted at the start: the caller's next write is the third.
                EXPECT_EQ(FileOpCount(FileOp::Write), 2) << c.what;
                writes.Finish();
              }),
              c.number)
        << c.what;
    EXPECT_EQ(dir.Read("R.DAT"), c.after) << c.what;
  }
}

}  // namespace
}  // namespace vel
