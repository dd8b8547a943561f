// Every write of every operation fails in turn (disk full, I/O error,
// permission denied), or the process is killed at that point: the stored
// contacts are those before the operation or those after it, the key file
// always loads, the other files are as before or as after, and a failure the
// program does not handle itself shows the error window with its number.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"
#include "store/fault_scenarios.h"
#include "support/temp_dir.h"

namespace vel::test {
namespace {

namespace fs = std::filesystem;
using FaultDir = TempDir;

constexpr FileOp kOps[] = {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Rename, FileOp::SyncDir};
constexpr const char* kOpNames[] = {"open", "read", "write", "sync", "rename", "directory sync"};
constexpr int kErrors[] = {ENOSPC, EIO, EACCES};

struct Outcome {
  DirSnapshot before, after;
  int64_t calls[static_cast<int>(FileOp::kCount)] = {};
};

// The operation without faults: what it leaves and how many calls it makes.
Outcome CleanRun(const FaultScenario& s) {
  FaultDir d;
  PrepareProgramDir(d.Dir());
  Outcome o;
  o.before = Snapshot(d.Dir());
  ClearFileFaults();
  const ProgramRun run = RunProgramWith(d.Dir(), s.keys);
  for (FileOp op : kOps) o.calls[static_cast<int>(op)] = FileOpCount(op);
  ClearFileFaults();
  EXPECT_EQ(run.status, 0) << s.name << "\n" << run.screen;
  o.after = Snapshot(d.Dir());
  EXPECT_NE(o.before, o.after) << s.name << ": the operation changed nothing";
  return o;
}

// The catalogue is written record by record and its first two records are
// written again at every opening: each record there must be as before or as
// after, and the file may end early.
bool CatalogueBeforeOrAfter(const std::string& now, const std::string* before, const std::string* after) {
  constexpr size_t kRecord = 256;
  for (size_t at = 0; at < now.size(); at += kRecord) {
    const std::string rec = now.substr(at, kRecord);
    const bool asBefore = before != nullptr && before->size() > at && before->substr(at, kRecord) == rec;
    const bool asAfter = after != nullptr && after->size() > at && after->substr(at, kRecord) == rec;
    if (!asBefore && !asAfter) return false;
  }
  return true;
}

// Every file of the program is as before or as after, and the room for new
// contacts is that of the state the contacts are in. Record 1 of the data
// file holds the journal of a save while it runs, so only a state after
// the next start (which finishes or undoes it) is compared whole.
void ExpectBeforeOrAfter(const Outcome& o, const DirSnapshot& now, const std::string& what) {
  const std::string contacts = ContactsOf(now);
  const bool asBefore = contacts == ContactsOf(o.before), asAfter = contacts == ContactsOf(o.after);
  EXPECT_TRUE(asBefore || asAfter) << what << ": the contacts are neither those before nor those after:\n" << contacts;
  if (asBefore || asAfter) {
    EXPECT_EQ(FreeRoomOf(now), FreeRoomOf(asAfter ? o.after : o.before)) << what << ": room for contacts lost";
  }
  for (const auto& [name, bytes] : now) {
    if (name[0] == '.') continue;
    const auto b = o.before.find(name), a = o.after.find(name);
    const bool fileBefore = b != o.before.end() && b->second == bytes;
    const bool fileAfter = a != o.after.end() && a->second == bytes;
    if (name == "VELLAMOR.IND") {
      EXPECT_TRUE(CatalogueBeforeOrAfter(bytes, b != o.before.end() ? &b->second : nullptr,
                                         a != o.after.end() ? &a->second : nullptr))
          << what << ": a catalogue record is neither as before nor as after";
      continue;
    }
    EXPECT_TRUE(fileBefore || fileAfter) << what << ": " << name << " is neither as before nor as after";
  }
  for (const auto& [name, bytes] : o.before)
    if (!now.count(name) && !o.after.count(name)) ADD_FAILURE() << what << ": " << name << " is gone";
}

// The program started after a failure or a kill: it starts, and leaves the
// directory as before or as after, with no temporary file.
void ExpectNextStartFindsBeforeOrAfter(const Outcome& o, const std::string& dir, const std::string& what) {
  const ProgramRun again = RunProgramWith(dir, {});
  EXPECT_EQ(again.status, 0) << what << ": the next start fails\n" << again.screen;
  ExpectBeforeOrAfter(o, Snapshot(dir), what + ", then started again");
  EXPECT_EQ(HiddenFilesIn(dir), "") << what << ": temporary files left";
}

TEST(FaultInjection, EveryWriteFailingLeavesBeforeOrAfterAndTheRightError) {
  int injected = 0;
  for (const FaultScenario& s : FaultScenarios()) {
    const Outcome o = CleanRun(s);
    for (FileOp op : kOps)
      for (int nth = 1; nth <= o.calls[static_cast<int>(op)]; ++nth)
        for (int err : kErrors) {
          FaultDir d;
          PrepareProgramDir(d.Dir());
          ClearFileFaults();
          InjectFileFault(op, nth, err);
          const ProgramRun run = RunProgramWith(d.Dir(), s.keys);
          ClearFileFaults();
          ++injected;
          const std::string what = std::string(s.name) + ", " + kOpNames[static_cast<int>(op)] + " " +
                                   std::to_string(nth) + " fails with " + std::to_string(err);
          if (run.status != 0) {
            EXPECT_EQ(run.errorNumber, SystemErrorNumber(err)) << what << "\n" << run.screen;
          }
          const DirSnapshot now = Snapshot(d.Dir());
          const std::string contacts = ContactsOf(now);
          EXPECT_TRUE(contacts == ContactsOf(o.before) || contacts == ContactsOf(o.after))
              << what << ": the contacts are neither those before nor those after:\n" << contacts;
          ExpectNextStartFindsBeforeOrAfter(o, d.Dir(), what);
        }
  }
  std::printf("fault injection: %d failing calls injected\n", injected);
}

// Killed at every call of every save: the record written and the key file
// not yet renamed over the old one (rename 1 of a store) among them. The
// next start finds the contacts before or after with the room they leave.
TEST(FaultInjection, KillAtEveryCallLeavesBeforeOrAfterAndTheProgramStartsAgain) {
  int killed = 0;
  for (const FaultScenario& s : FaultScenarios()) {
    const Outcome o = CleanRun(s);
    for (FileOp op : kOps)
      for (int nth = 1; nth <= o.calls[static_cast<int>(op)]; ++nth) {
        FaultDir d;
        PrepareProgramDir(d.Dir());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          ClearFileFaults();
          InjectFileKill(op, nth);
          RunProgramWith(d.Dir(), s.keys);
          _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string what = std::string(s.name) + ", killed at " + kOpNames[static_cast<int>(op)] + " " +
                                 std::to_string(nth);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilledAtFaultStatus) << what;
        ++killed;
        ExpectNextStartFindsBeforeOrAfter(o, d.Dir(), what);
      }
  }
  std::printf("fault injection: %d kills\n", killed);
}

// The case that lost room for good: an add killed with its record on the
// disk and the key file not yet renamed. The next start finishes the add.
TEST(FaultInjection, AddKilledBeforeTheKeyRenameIsFinishedByTheNextStart) {
  const FaultScenario add = FaultScenarios()[0];
  const Outcome o = CleanRun(add);
  FaultDir d;
  PrepareProgramDir(d.Dir());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ClearFileFaults();
    InjectFileKill(FileOp::Rename, 1);
    RunProgramWith(d.Dir(), add.keys);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilledAtFaultStatus);
  EXPECT_NE(HiddenFilesIn(d.Dir()), "") << "the kill left no temporary key file to clean up";
  EXPECT_EQ(ContactsOf(Snapshot(d.Dir())), ContactsOf(o.before)) << "the key file was renamed before the kill";
  RunProgramWith(d.Dir(), {});
  EXPECT_EQ(Snapshot(d.Dir()), o.after) << "the add is not finished as it would have ended";
  EXPECT_EQ(HiddenFilesIn(d.Dir()), "");
}

}  // namespace
}  // namespace vel::test
