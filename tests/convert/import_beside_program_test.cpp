// An import while a copy of the program has the name details form open, or
// stores contacts at the same moment: the converter runs as its own
// process, and nothing either side stores is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert_fixture.h"
#include "csv.h"

namespace vel {
namespace {

using test::TempDir;

// The converter program started on home's data set; its pid.
::pid_t StartConverter(const TempDir& home, const std::vector<std::string>& args) {
  ::pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("VELLAMOR_HOME", home.path.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(VEL_CONVERT_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(VEL_CONVERT_PROGRAM, argv.data());
    ::_exit(127);
  }
  return pid;
}

int ExitStatus(::pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A CSV file of n contacts named prefix + number.
std::string ContactsFile(const TempDir& home, const std::string& prefix, int n) {
  std::string text = convert::CsvRow({"LastName", "FirstName", "Notes1"});
  for (int i = 0; i < n; ++i) text += convert::CsvRow({prefix + std::to_string(i), "x", "imported " + std::to_string(i)});
  const std::string path = home / (prefix + ".csv");
  test::WriteBytes(path, text);
  return path;
}

// Every contact's record holds the contact its key entry names.
void ExpectRecordsMatchEntries(DataSet& ds) {
  for (int i = 2; i <= kMaxNames && !EntryIsFree(ds.keys, i); ++i) {
    ReadRecord(ds, RecordNumberOf(ds.keys, i));
    EXPECT_EQ(BuildNamePart(ds.record), std::string(ds.keys.NamePart(i))) << "entry " << i;
  }
}

TEST(ImportBesideProgram, AnAddFormOpenDuringTheImportLosesNothing) {
  TempDir home;
  DataSet program;
  test::OpenDefault(program, home);
  test::AddContact(program, "Existing", "Eve", "", "kept");
  // The form opens for a new contact: its slot and record are reserved.
  int slot = 0, record = 0;
  ASSERT_TRUE(ReserveNew(program, slot, record));
  test::FillContact(program.record, "Typed", "Tom", "5551234567", "typed in the form");
  // Meanwhile the converter imports 50 contacts, taking that record number.
  ASSERT_EQ(ExitStatus(StartConverter(home, {"import", ContactsFile(home, "Imp", 50)})), 0);
  // F10 in the form.
  ASSERT_EQ(StoreContact(program, slot, record), StoreOutcome::Stored);

  DataSet check;
  test::OpenDefault(check, home);
  EXPECT_EQ(test::ContactCount(check.keys), 52);
  EXPECT_NE(test::EntryNamed(check.keys, "Typed, Tom"), 0);
  EXPECT_NE(test::EntryNamed(check.keys, "Existing, Eve"), 0);
  for (int i = 0; i < 50; ++i) EXPECT_NE(test::EntryNamed(check.keys, "Imp" + std::to_string(i) + ", x"), 0) << i;
  ExpectRecordsMatchEntries(check);
}

TEST(ImportBesideProgram, AChangeFormOpenDuringTheImportKeepsItsContact) {
  TempDir home;
  DataSet program;
  test::OpenDefault(program, home);
  const int record = test::AddContact(program, "Zimmer", "Zoe", "", "before");
  const int slot = test::EntryNamed(program.keys, "Zimmer, Zoe");
  ReadRecord(program, record);
  SetField(program.record, Field::Notes1, "changed in the form");
  // The import puts 30 contacts in front of hers.
  ASSERT_EQ(ExitStatus(StartConverter(home, {"import", ContactsFile(home, "Aaa", 30)})), 0);
  ASSERT_EQ(StoreContact(program, slot, record), StoreOutcome::Stored);

  DataSet check;
  test::OpenDefault(check, home);
  EXPECT_EQ(test::ContactCount(check.keys), 31);
  const int entry = test::EntryNamed(check.keys, "Zimmer, Zoe");
  ASSERT_EQ(entry, 32);
  EXPECT_EQ(RecordNumberOf(check.keys, entry), record);
  ReadRecord(check, record);
  EXPECT_EQ(test::FieldText(check.record, Field::Notes1), "changed in the form");
  ExpectRecordsMatchEntries(check);
}

TEST(ImportBesideProgram, StoresAtTheSameMomentMeetAtTheLock) {
  TempDir home;
  { DataSet create; test::OpenDefault(create, home); }
  const std::string file = ContactsFile(home, "Conv", 300);
  ::pid_t program = ::fork();
  if (program == 0) {
    DataSet ds;
    test::OpenDefault(ds, home);
    for (int i = 0; i < 150; ++i) test::AddContact(ds, "Prog" + std::to_string(i), "y");
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::pid_t converter = StartConverter(home, {"import", file});
  EXPECT_EQ(ExitStatus(converter), 0);
  EXPECT_EQ(ExitStatus(program), 0);

  DataSet check;
  test::OpenDefault(check, home);
  EXPECT_EQ(test::ContactCount(check.keys), 450);
  for (int i = 0; i < 300; ++i) EXPECT_NE(test::EntryNamed(check.keys, "Conv" + std::to_string(i) + ", x"), 0) << i;
  for (int i = 0; i < 150; ++i) EXPECT_NE(test::EntryNamed(check.keys, "Prog" + std::to_string(i) + ", y"), 0) << i;
  ExpectRecordsMatchEntries(check);
}

}  // namespace
}  // namespace vel
