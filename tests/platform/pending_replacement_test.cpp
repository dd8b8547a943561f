// A replacement whose temporary is written at once and flushed when it is
// finished: the file is the old one until then and the new one after, a
// failure anywhere leaves the old file and no temporary, one never finished
// removes its temporary, and its faults are counted in the order of its calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"
#include "platform/files/pending_replacement.h"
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

// Hidden names in the directory: temporaries left behind.
std::vector<std::string> Temporaries(const TempDir& dir) {
  std::vector<std::string> hidden;
  for (const std::string& name : dir.Names())
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

std::string Content() {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i) + "\n";
  return text;  // many pages: a write cut short is not the whole of it
}

TEST(PendingReplacement, TheOldFileStaysUntilFinishedThenTheNewOneWithItsMode) {
  TempDir dir;
  dir.Write("BOOK.DAT", "old");
  ASSERT_EQ(::chmod(dir.Path("BOOK.DAT").c_str(), 0640), 0);
  const std::string content = Content();
  PendingReplacement pending(dir / "book.dat", content);  // found without regard to case
  EXPECT_EQ(dir.Read("BOOK.DAT"), "old");
  EXPECT_EQ(Temporaries(dir).size(), 1u);
  pending.Finish();
  EXPECT_EQ(dir.Read("BOOK.DAT"), content);
  EXPECT_EQ(pending.TakeContent(), content);
  EXPECT_TRUE(Temporaries(dir).empty());
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("BOOK.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PendingReplacement, ANewFileIsMadeWithMode0600) {
  TempDir dir;
  PendingReplacement pending(dir / "NEW.KEY", "new");
  pending.Finish();
  EXPECT_EQ(dir.Read("NEW.KEY"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("NEW.KEY").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PendingReplacement, AFailureAtAnyStepRaisesAndLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* what;
    FileOp op;
    int err;
    size_t partial;
    int number;
  };
  for (const Case& c : std::vector<Case>{
           {"temporary not created", FileOp::Open, EACCES, 0, 70},
           {"write fails at once", FileOp::Write, ENOSPC, 0, 61},
           {"write cut short", FileOp::Write, EDQUOT, 5000, 61},
           {"flush fails", FileOp::Sync, EIO, 0, 57},
           {"rename fails", FileOp::Rename, EROFS, 0, 70},
       }) {
    TempDir dir;
    dir.Write("BOOK.DAT", "old");
    Faults faults;
    InjectFileFault(c.op, 1, c.err, c.partial);
    EXPECT_EQ(ErrorOf([&] {
                PendingReplacement pending(dir / "BOOK.DAT", Content());
                pending.Finish();
              }),
              c.number)
        << c.what;
    EXPECT_EQ(dir.Read("BOOK.DAT"), "old") << c.what;
    EXPECT_TRUE(Temporaries(dir).empty()) << c.what;
  }
}

TEST(PendingReplacement, OneNeverFinishedRemovesItsTemporaryAndTouchesNothing) {
  for (bool failing : {false, true}) {
    TempDir dir;
    dir.Write("BOOK.DAT", "old");
    Faults faults;
    if (failing) InjectFileFault(FileOp::Write, 1, ENOSPC, 100);
    {
      PendingReplacement pending(dir / "BOOK.DAT", Content());
    }
    EXPECT_EQ(dir.Read("BOOK.DAT"), "old") << failing;
    EXPECT_TRUE(Temporaries(dir).empty()) << failing;
    EXPECT_EQ(FileOpCount(FileOp::Rename), 0) << failing;
  }
}

// Its write is counted when the replacement begins, before anything the
// caller does next; its flush, the rename and the directory's flush when it
// is finished.
TEST(PendingReplacement, ItsWriteIsCountedWhereItBeginsItsFlushWhereItIsFinished) {
  TempDir dir;
  Faults faults;
  PendingReplacement pending(dir / "BOOK.DAT", Content());
  EXPECT_EQ(FileOpCount(FileOp::Open), 1);
  EXPECT_EQ(FileOpCount(FileOp::Write), 1);
  EXPECT_EQ(FileOpCount(FileOp::Sync), 0);
  // The caller's own write next is the second: a fault armed at it hits it.
  InjectFileFault(FileOp::Write, 1, ENOSPC);
  EXPECT_EQ(ErrorOf([&] { ReplaceFileAtomically(dir / "OTHER", "x"); }), 61);
  const int64_t syncsBefore = FileOpCount(FileOp::Sync);
  pending.Finish();
  EXPECT_EQ(FileOpCount(FileOp::Sync), syncsBefore + 1);
  EXPECT_EQ(FileOpCount(FileOp::Rename), 1);
  EXPECT_EQ(dir.Read("BOOK.DAT"), Content());
}

// A kill armed at its write ends the process as the replacement begins;
// one armed at its flush where it is finished: what the caller wrote
// meanwhile is on the disk. The old file is untouched either way, and the
// temporary holds what was written before the kill.
TEST(PendingReplacement, AKillAtItsWriteOrFlushEndsTheProcessThere) {
  for (FileOp op : {FileOp::Write, FileOp::Sync}) {
    TempDir dir;
    dir.Write("BOOK.DAT", "old");
    const pid_t child = fork();
    if (child == 0) {
      ClearFileFaults();
      InjectFileKill(op, 1);
      PendingReplacement pending(dir / "BOOK.DAT", Content());
      dir.Write("MEANWHILE", "written");
      pending.Finish();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilledAtFaultStatus) << static_cast<int>(op);
    EXPECT_EQ(dir.Read("MEANWHILE"), op == FileOp::Write ? "" : "written") << static_cast<int>(op);
    EXPECT_EQ(dir.Read("BOOK.DAT"), "old") << static_cast<int>(op);
    const std::vector<std::string> left = Temporaries(dir);
    ASSERT_EQ(left.size(), 1u) << static_cast<int>(op);
    EXPECT_EQ(dir.Read(left[0]), op == FileOp::Write ? "" : Content()) << static_cast<int>(op);
  }
}

TEST(ReplacementTemporary, OneMadeAheadIsTheOneItsReplaceWritesAndAnyOtherIsRemoved) {
  struct Case {
    const char* what;
    const char* madeFor;  // the file the temporary is made for; nullptr: none made
    bool taken;           // the replace of BOOK.DAT writes it
  };
  const Case cases[] = {
      {"made for the file", "BOOK.DAT", true},
      {"made for another file", "BOOK.KEY", false},
      {"none made", nullptr, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("BOOK.DAT", "old");
    std::unique_ptr<ReplacementTemporary> made;
    std::vector<std::string> ahead;
    if (c.madeFor != nullptr) {
      made = ReplacementTemporary::Make(dir / c.madeFor);
      ASSERT_NE(made, nullptr) << c.what;
      ahead = Temporaries(dir);
      ASSERT_EQ(ahead.size(), 1u) << c.what;
    }
    {
      PendingReplacement pending(dir / "BOOK.DAT", "new", NameLookup::AnyCase, {}, std::move(made));
      // The one made ahead is written, or goes at once: never two.
      const std::vector<std::string> now = Temporaries(dir);
      ASSERT_EQ(now.size(), 1u) << c.what;
      EXPECT_EQ(!ahead.empty() && now[0] == ahead[0], c.taken) << c.what;
      pending.Finish();
    }
    EXPECT_EQ(dir.Read("BOOK.DAT"), "new") << c.what;
    EXPECT_TRUE(Temporaries(dir).empty()) << c.what;
  }
}

TEST(ReplacementTemporary, OneNeverTakenIsRemovedAndOneThatCannotBeMadeIsNone) {
  TempDir dir;
  dir.Write("BOOK.DAT", "old");
  ReplacementTemporary::Make(dir / "BOOK.DAT").reset();
  EXPECT_TRUE(Temporaries(dir).empty());
  EXPECT_EQ(dir.Read("BOOK.DAT"), "old");
  const Faults faults;
  InjectFileFault(FileOp::Open, 1, ENOSPC);
  EXPECT_EQ(ReplacementTemporary::Make(dir / "BOOK.DAT"), nullptr);
  EXPECT_TRUE(Temporaries(dir).empty());
  // The replace then makes its own, and says its failure itself.
  InjectFileFault(FileOp::Open, 1, ENOSPC);
  EXPECT_NE(ErrorOf([&] { PendingReplacement(dir / "BOOK.DAT", "new"); }), 0);
  EXPECT_EQ(dir.Read("BOOK.DAT"), "old");
}

}  // namespace
}  // namespace vel
