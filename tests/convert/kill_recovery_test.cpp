// An import or a bulk change (a sync's) killed at every file call, and the
// program killed at every call of its saves: whichever opens next finds
// the contacts as before or as after, with the room for new contacts that
// state has, and no temporary file. (One kill in forty used to leave an
// import's records unnamed: a book of 2 then took 97 of 700 contacts.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "convert_fixture.h"
#include "platform/files/file_faults.h"
#include "support/error_of.h"
#include "store/bulk_changes.h"
#include "store/fault_scenarios.h"
#include "store/read_only_data_set.h"

namespace vel {
namespace {

using test::TempDir;

constexpr FileOp kOps[] = {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Rename, FileOp::SyncDir};

std::string ImportText(int n) {
  std::string csv = "LastName,FirstName\r\n";
  for (int i = 0; i < n; ++i) csv += "Imported" + std::to_string(i) + ",Ida\r\n";
  return csv;
}

// The same contacts as cards: a vCard file's import opens the data set,
// and begins its journal, while the file is read.
std::string ImportCards(int n) {
  std::string vcf;
  for (int i = 0; i < n; ++i) vcf += "BEGIN:VCARD\r\nN:Imported" + std::to_string(i) + ";Ida;;;\r\nEND:VCARD\r\n";
  return vcf;
}

// The inputs each import test is run with.
constexpr const char* kImportInputs[] = {"in.csv", "in.vcf"};

void PrepareBookOfTwo(const TempDir& home) {
  DataSet ds;
  test::OpenDefault(ds, home);
  test::AddContact(ds, "Adams", "Ann");
  test::AddContact(ds, "Baker", "Bo");
  test::WriteBytes(home / "in.csv", ImportText(700));
  test::WriteBytes(home / "in.vcf", ImportCards(700));
}

// Runs body in a child with the kill armed; whether the kill was reached.
template <typename Body>
bool KilledIn(FileOp op, int nth, Body body) {
  const pid_t child = fork();
  if (child == 0) {
    ClearFileFaults();
    InjectFileKill(op, nth);
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == kKilledAtFaultStatus;
}

// The calls of each operation the run since ClearFileFaults made.
using CallCounts = std::array<int64_t, static_cast<int>(FileOp::kCount)>;
CallCounts CallsMade() {
  CallCounts calls = {};
  for (FileOp op : kOps) calls[static_cast<int>(op)] = FileOpCount(op);
  return calls;
}

// each(op, nth, where) for every call a clean run made, where naming the
// call ("call 3 of op 1"); a fatal failure ends the loop, as it ends a test.
template <typename Each>
void ForEveryCall(const CallCounts& calls, Each each) {
  for (FileOp op : kOps)
    for (int nth = 1; nth <= calls[static_cast<int>(op)]; ++nth) {
      each(op, nth, "call " + std::to_string(nth) + " of op " + std::to_string(static_cast<int>(op)));
      if (::testing::Test::HasFatalFailure()) return;
    }
}

// After the kill, the converter or the program opens the data set first.
void ExpectOpensAfterKill(const TempDir& home, bool converterFirst, const std::string& what) {
  if (converterFirst) {
    EXPECT_EQ(test::RunIn(home, {"list"}).status, 0) << what;
  } else {
    EXPECT_EQ(test::RunProgramWith(home.path, {}).status, 0) << what;
  }
}

void ExpectBeforeOrAfter(const test::DirSnapshot& before, const test::DirSnapshot& after, const std::string& dir,
                         const std::string& what) {
  const test::DirSnapshot now = test::Snapshot(dir);
  const std::string contacts = test::ContactsOf(now);
  const bool asBefore = contacts == test::ContactsOf(before), asAfter = contacts == test::ContactsOf(after);
  ASSERT_TRUE(asBefore || asAfter) << what << ": neither the contacts before nor those after";
  EXPECT_EQ(test::FreeRoomOf(now), test::FreeRoomOf(asAfter ? after : before)) << what << ": room lost";
  EXPECT_EQ(test::HiddenFilesIn(dir), "") << what << ": temporary files left";
}

// A whole run of the converter (argsIn: its arguments for a directory) on
// a book of two, not killed: the contacts before and after it, and the
// calls it makes, each of which the tests then kill or fail in turn.
struct WholeRun {
  test::DirSnapshot before, after;
  CallCounts calls;
};
void RunWhole(const std::function<std::vector<std::string>(const TempDir&)>& argsIn, WholeRun& run) {
  TempDir clean;
  PrepareBookOfTwo(clean);
  run.before = test::Snapshot(clean.path);
  ClearFileFaults();
  ASSERT_EQ(test::RunIn(clean, argsIn(clean)).status, 0);
  run.calls = CallsMade();
  run.after = test::Snapshot(clean.path);
}

// The whole run of an import of input (one of kImportInputs).
void RunWholeImport(const char* input, WholeRun& run) {
  RunWhole([&](const TempDir& d) { return std::vector<std::string>{"import", d / input}; }, run);
}

TEST(KillRecovery, ImportKilledAtEveryCallThenTheConverterOrTheProgram) {
  for (const char* input : kImportInputs) {
    WholeRun run;
    ASSERT_NO_FATAL_FAILURE(RunWholeImport(input, run));
    const auto& [before, after, calls] = run;
    ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
      for (bool converterFirst : {true, false}) {
        TempDir home;
        PrepareBookOfTwo(home);
        const std::string what =
            std::string(input) + " import killed at " + where + (converterFirst ? ", converter" : ", program");
        ASSERT_TRUE(KilledIn(op, nth, [&] { test::RunIn(home, {"import", home / input}); })) << what;
        ExpectOpensAfterKill(home, converterFirst, what);
        ExpectBeforeOrAfter(before, after, home.path, what);
      }
    });
  }
}

// The same calls failing instead (a full disk): before anything opens the
// data set again, no temporary is left (the key file's and the extras
// file's are written before the records are flushed, and one never put in
// place is removed); an import left undone says so, and keeps the extras
// file as it was; then the next opening finds the contacts as before or as
// after.
TEST(KillRecovery, ImportFailingAtEveryCallLeavesNoTemporaryThenTheConverter) {
  for (const char* input : kImportInputs) {
    WholeRun run;
    ASSERT_NO_FATAL_FAILURE(RunWholeImport(input, run));
    const auto& [before, after, calls] = run;
    ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
      TempDir home;
      PrepareBookOfTwo(home);
      const std::string extrasBefore = test::ReadBytes(home / "VELLAMOR.DAT.extras");
      const std::string what = std::string(input) + " import failing at " + where;
      ClearFileFaults();
      InjectFileFault(op, nth, ENOSPC);
      const int status = test::RunIn(home, {"import", home / input}).status;
      ClearFileFaults();
      EXPECT_EQ(test::HiddenFilesIn(home.path), "") << what << ": temporary files left";
      if (test::ContactsOf(test::Snapshot(home.path)) == test::ContactsOf(before)) {
        EXPECT_NE(status, 0) << what << ": an import not made reported as made";
        EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.DAT.extras"), extrasBefore) << what;
      }
      ExpectOpensAfterKill(home, true, what);
      ExpectBeforeOrAfter(before, after, home.path, what);
    });
  }
}

TEST(KillRecovery, RebuildKilledAtEveryCallThenTheConverter) {
  WholeRun run;
  ASSERT_NO_FATAL_FAILURE(RunWhole([](const TempDir&) { return std::vector<std::string>{"rebuild", "--force"}; }, run));
  const auto& [before, after, calls] = run;
  ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
    TempDir home;
    PrepareBookOfTwo(home);
    const std::string what = "rebuild killed at " + where;
    ASSERT_TRUE(KilledIn(op, nth, [&] { test::RunIn(home, {"rebuild", "--force"}); })) << what;
    ExpectOpensAfterKill(home, true, what);
    ExpectBeforeOrAfter(before, after, home.path, what);
  });
}

TEST(KillRecovery, ProgramKilledAtEveryCallOfItsSavesThenTheConverter) {
  for (const test::FaultScenario& s : test::FaultScenarios()) {
    TempDir clean;
    test::PrepareProgramDir(clean.path);
    const test::DirSnapshot before = test::Snapshot(clean.path);
    ClearFileFaults();
    test::RunProgramWith(clean.path, s.keys);
    const CallCounts calls = CallsMade();
    const test::DirSnapshot after = test::Snapshot(clean.path);
    ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
      TempDir home;
      test::PrepareProgramDir(home.path);
      const std::string what = std::string(s.name) + " killed at " + where;
      ASSERT_TRUE(KilledIn(op, nth, [&] { test::RunProgramWith(home.path, s.keys); })) << what;
      ExpectOpensAfterKill(home, true, what);
      ExpectBeforeOrAfter(before, after, home.path, what);
    });
    if (HasFatalFailure()) return;
  }
}

// The data and key files byte for byte as before or as after: nothing a
// save set aside stays in the data file.
void ExpectFilesBeforeOrAfter(const test::DirSnapshot& before, const test::DirSnapshot& after, const std::string& dir,
                              const std::string& what) {
  const test::DirSnapshot now = test::Snapshot(dir);
  for (const char* name : {"VELLAMOR.DAT", "VELLAMOR.KEY"})
    EXPECT_TRUE(now.at(name) == before.at(name) || now.at(name) == after.at(name))
        << what << ": " << name << " is neither as before nor as after";
}

// A book of five, and the bulk change a sync makes of it: two contacts
// rewritten (one renamed, so the order changes), two deleted.
void PrepareBookOfFive(const TempDir& home) {
  DataSet ds;
  test::OpenDefault(ds, home);
  for (const char* last : {"Adams", "Baker", "Clark", "Davis", "Evans"}) test::AddContact(ds, last, "Ann", "2175550101");
}

std::vector<ChangeOutcome> ChangeBookOfFive(const TempDir& home) {
  DataSet ds;
  test::OpenDefault(ds, home);
  std::vector<RecordChange> changes(2);
  changes[0].record = 2;  // Adams becomes Young
  test::FillContact(changes[0].fields, "Young", "Ann", "3125550199", "moved");
  changes[1].record = 4;
  test::FillContact(changes[1].fields, "Clark", "Cy", "2175550102");
  return ChangeContacts(ds, changes, {3, 6});
}

// Killed at every call of a bulk change with changes and deletions, the data
// set then opened by the program or read by the converter: the contacts as
// before or as after with their room, the data and key files byte for byte
// as one of the two, and no temporary file.
TEST(KillRecovery, BulkChangeKilledAtEveryCallThenOpenedOrRead) {
  TempDir clean;
  PrepareBookOfFive(clean);
  const test::DirSnapshot before = test::Snapshot(clean.path);
  ClearFileFaults();
  const std::vector<ChangeOutcome> outcomes = ChangeBookOfFive(clean);
  const CallCounts calls = CallsMade();
  const test::DirSnapshot after = test::Snapshot(clean.path);
  ASSERT_EQ(outcomes, std::vector<ChangeOutcome>(4, ChangeOutcome::Changed));
  ASSERT_NE(test::ContactsOf(before), test::ContactsOf(after));
  ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
    for (bool toRead : {true, false}) {
      TempDir home;
      PrepareBookOfFive(home);
      const std::string what = "bulk change killed at " + where + (toRead ? ", read" : ", opened");
      ASSERT_TRUE(KilledIn(op, nth, [&] { ChangeBookOfFive(home); })) << what;
      {
        DataSet ds;
        if (toRead) {
          OpenDataSetToRead(ds, home / "VELLAMOR.DAT", home / "VELLAMOR.KEY");
        } else {
          test::OpenDefault(ds, home);
        }
        EXPECT_EQ(ds.keyFileSeen, test::ReadBytes(home / "VELLAMOR.KEY")) << what << ": the list read is not the file's";
      }
      ExpectBeforeOrAfter(before, after, home.path, what);
      ExpectFilesBeforeOrAfter(before, after, home.path, what);
    }
  });
}

// The same calls failing instead (a full disk): the error goes on (but for
// the write that ends the journal: the change is whole by then), and the
// next opening finds the data set as before or as after. A record failing
// to be blanked after the key file was saved used to put the changed
// records back under the new key entries.
TEST(KillRecovery, BulkChangeFailingAtEveryCallThenOpened) {
  TempDir clean;
  PrepareBookOfFive(clean);
  const test::DirSnapshot before = test::Snapshot(clean.path);
  ClearFileFaults();
  ChangeBookOfFive(clean);
  const CallCounts calls = CallsMade();
  const test::DirSnapshot after = test::Snapshot(clean.path);
  ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
    TempDir home;
    PrepareBookOfFive(home);
    const std::string what = "bulk change failing at " + where;
    ClearFileFaults();
    InjectFileFault(op, nth, ENOSPC);
    const int error = test::ErrorOf([&] { ChangeBookOfFive(home); });
    EXPECT_TRUE(error == 61 || (error == 0 && op == FileOp::Write && nth == calls[static_cast<int>(op)])) << what << ": " << error;
    ClearFileFaults();
    {
      DataSet ds;
      test::OpenDefault(ds, home);
    }
    ExpectBeforeOrAfter(before, after, home.path, what);
    ExpectFilesBeforeOrAfter(before, after, home.path, what);
  });
}

// A book of three synced with a folder, then one card changed there and
// one removed: the next sync changes one contact and deletes one, a bulk
// change of the converter.
void PrepareSyncedBook(const TempDir& home) {
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    test::AddContact(ds, "Adams", "Ann");
    test::AddContact(ds, "Baker", "Bo");
    test::AddContact(ds, "Clark", "Cy");
  }
  const std::string cards = home / "cards/";
  std::filesystem::create_directory(cards);
  ASSERT_EQ(test::RunIn(home, {"sync", cards}).status, 0);
  for (const auto& e : std::filesystem::directory_iterator(cards)) {
    std::string card = test::ReadBytes(e.path());
    if (card.find("N:Baker;") != std::string::npos) std::filesystem::remove(e.path());
    if (card.find("N:Adams;") == std::string::npos) continue;
    card.replace(card.find("END:VCARD"), 9, "ADR;TYPE=HOME:;;9 New Rd;Town;;;\r\nEND:VCARD");
    test::WriteBytes(e.path(), card);
  }
}

// The sync killed at every call, then the converter or the program: as
// before or as after, and no temporary file (a kill in the replace of the
// sync state used to leave its temporary for good).
TEST(KillRecovery, SyncKilledAtEveryCallThenTheConverterOrTheProgram) {
  TempDir clean;
  PrepareSyncedBook(clean);
  const test::DirSnapshot before = test::Snapshot(clean.path);
  ClearFileFaults();
  ASSERT_EQ(test::RunIn(clean, {"sync", clean / "cards/"}).status, 0);
  const CallCounts calls = CallsMade();
  const test::DirSnapshot after = test::Snapshot(clean.path);
  ASSERT_NE(test::ContactsOf(before), test::ContactsOf(after));
  ForEveryCall(calls, [&](FileOp op, int nth, const std::string& where) {
    for (bool converterFirst : {true, false}) {
      TempDir home;
      PrepareSyncedBook(home);
      const std::string what = "sync killed at " + where + (converterFirst ? ", converter" : ", program");
      ASSERT_TRUE(KilledIn(op, nth, [&] { test::RunIn(home, {"sync", home / "cards/"}); })) << what;
      ExpectOpensAfterKill(home, converterFirst, what);
      ExpectBeforeOrAfter(before, after, home.path, what);
      ExpectFilesBeforeOrAfter(before, after, home.path, what);
    }
  });
}

}  // namespace
}  // namespace vel
