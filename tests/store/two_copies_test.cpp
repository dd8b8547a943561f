// Two copies of the program on one data set (the resident copy and one
// started with /NOTSR, two terminals): each holds the key list in memory, and
// nothing either stores may be lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "store_fixture.h"

namespace vel {
namespace {

using test::TempDir;

// What one copy does, and what it expects its own contacts to be at the end:
// last name -> notes. Copy c names its contacts "C<c>-<n>".
struct Copy {
  DataSet ds;
  int id;
  std::map<std::string, std::string> mine;
  int made = 0;

  std::string NameOf(int n) const { return "C" + std::to_string(id) + "-" + std::to_string(n); }

  void Add() {
    std::string name = NameOf(made++);
    test::AddContact(ds, name, "x", "", "added");
    mine[name] = "added";
  }
  // Works from the key list as this copy last saw it, as a screen does.
  void Change(int turn) {
    const std::string name = mine.begin()->first;
    int slot = test::EntryNamed(ds.keys, name + ", x");
    int record = RecordNumberOf(ds.keys, slot);
    ReadRecord(ds, record);
    std::string notes = "changed " + std::to_string(turn);
    SetField(ds.record, Field::Notes1, notes);
    StoreContact(ds, slot, record);
    mine[name] = notes;
  }
  void Delete() {
    const std::string name = mine.rbegin()->first;
    DeleteContact(ds, test::EntryNamed(ds.keys, name + ", x"));
    mine.erase(name);
  }
  void Turn(int turn) {
    switch (mine.empty() ? 0 : turn % 4) {
      case 1: Change(turn); break;
      case 3: Delete(); break;
      default: Add();
    }
  }
};

void WriteExpected(int fd, const std::map<std::string, std::string>& mine) {
  std::string text;
  for (const auto& [name, notes] : mine) text += name + "=" + notes + "\n";
  (void)!::write(fd, text.data(), text.size());
}

std::map<std::string, std::string> ReadExpected(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  std::map<std::string, std::string> out;
  for (size_t at = 0; at < text.size();) {
    size_t eq = text.find('=', at), nl = text.find('\n', at);
    out[text.substr(at, eq - at)] = text.substr(eq + 1, nl - eq - 1);
    at = nl + 1;
  }
  return out;
}

// Runs copy `id` in a child. With turn pipes the copies strictly alternate,
// so every change works from a key list the other copy has since replaced;
// without them they run freely and meet at the lock.
// The child keeps only its own three ends open: a copy that ends early must
// give the other its end of file, not leave it waiting for a turn forever.
::pid_t RunCopy(const TempDir& dir, int id, int turns, int waitFd, int passFd, int resultFd,
                std::initializer_list<int> pipeEnds) {
  ::pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::signal(SIGPIPE, SIG_IGN);
  for (int fd : pipeEnds) {
    if (fd != waitFd && fd != passFd && fd != resultFd) ::close(fd);
  }
  int status = 0;
  try {
    Copy copy{{}, id, {}, 0};
    OpenDataSet(copy.ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
    for (int turn = 0; turn < turns; ++turn) {
      char token;
      if (waitFd >= 0 && ::read(waitFd, &token, 1) != 1) throw std::runtime_error("turn pipe");
      copy.Turn(turn);
      // The other copy has ended after its last turn when this one passes its
      // own last: nobody reads that turn.
      const bool last = turn + 1 == turns;
      if (passFd >= 0 && ::write(passFd, "t", 1) != 1 && !(last && errno == EPIPE)) {
        throw std::runtime_error("turn pipe");
      }
    }
    WriteExpected(resultFd, copy.mine);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "copy %d: %s\n", id, e.what());
    status = 1;
  } catch (...) {
    std::fprintf(stderr, "copy %d failed\n", id);
    status = 1;
  }
  ::_exit(status);
}

// The data set holds exactly the contacts both copies expect, each entry
// leading to its own record, sorted, without gaps.
void CheckDataSet(const TempDir& dir, const std::map<std::string, std::string>& expected) {
  DataSet ds;
  OpenDataSet(ds, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
  std::map<std::string, std::string> found;
  std::set<int> records;
  int count = test::ContactCount(ds.keys);
  for (int i = 2; i < 2 + count; ++i) {
    int r = RecordNumberOf(ds.keys, i);
    EXPECT_TRUE(records.insert(r).second) << "record " << r << " given twice";
    ASSERT_TRUE(ReadRecord(ds, r));
    EXPECT_EQ(BuildNamePart(ds.record), std::string(ds.keys.NamePart(i))) << "entry " << i;
    found[TrimTrailing(GetField(ds.record, Field::LastName))] = TrimTrailing(GetField(ds.record, Field::Notes1));
    if (i > 2) {
      EXPECT_LE(CompareNameParts(ds.keys.NamePart(i - 1), ds.keys.NamePart(i)), 0);
    }
  }
  for (int i = 2 + count; i <= kMaxNames; ++i) EXPECT_TRUE(EntryIsFree(ds.keys, i)) << "entry " << i;
  EXPECT_EQ(found, expected);
}

void RunTwoCopies(bool alternate, int turns) {
  TempDir dir;
  int results[2][2], turnAB[2], turnBA[2];
  ASSERT_EQ(::pipe(results[0]) | ::pipe(results[1]) | ::pipe(turnAB) | ::pipe(turnBA), 0);
  const std::initializer_list<int> ends = {results[0][0], results[0][1], results[1][0], results[1][1],
                                           turnAB[0],     turnAB[1],     turnBA[0],     turnBA[1]};
  ::pid_t a = RunCopy(dir, 1, turns, alternate ? turnBA[0] : -1, alternate ? turnAB[1] : -1, results[0][1], ends);
  ::pid_t b = RunCopy(dir, 2, turns, alternate ? turnAB[0] : -1, alternate ? turnBA[1] : -1, results[1][1], ends);
  if (alternate) {
    ASSERT_EQ(::write(turnBA[1], "t", 1), 1);  // copy 1 begins
  }
  for (int fd : {results[0][1], results[1][1], turnAB[0], turnAB[1], turnBA[0], turnBA[1]}) ::close(fd);
  std::map<std::string, std::string> expected = ReadExpected(results[0][0]);
  expected.merge(ReadExpected(results[1][0]));
  for (::pid_t pid : {a, b}) {
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed";
  }
  EXPECT_GT(expected.size(), 0u);
  CheckDataSet(dir, expected);
}

TEST(TwoCopies, TakingTurnsLoseNothing) { RunTwoCopies(true, 40); }

TEST(TwoCopies, RunningAtOnceLoseNothing) { RunTwoCopies(false, 40); }

// The same in one process, step by step, for the cases a change meets.
struct StaleCopyTest : ::testing::Test {
  TempDir dir;
  DataSet first, second;
  void SetUp() override {
    OpenDataSet(first, dir / "D", dir / "K");
    test::AddContact(first, "Shared", "One", "", "v1");
    OpenDataSet(second, dir / "D", dir / "K");
  }
};

TEST_F(StaleCopyTest, AddsOfBothCopiesGetTheirOwnRecords) {
  int slot = 0, record = 0;
  ASSERT_TRUE(ReserveNew(second, slot, record));  // the form opens before the other copy stores
  int firstRecord = test::AddContact(first, "From", "First");
  EXPECT_EQ(firstRecord, record);                  // both would have used the same number
  test::FillContact(second.record, "From", "Second");
  ASSERT_EQ(StoreContact(second, slot, record), StoreOutcome::Stored);
  EXPECT_EQ(test::ContactCount(second.keys), 3);
  int at = test::EntryNamed(second.keys, "From, Second");
  EXPECT_NE(RecordNumberOf(second.keys, at), firstRecord);
  ASSERT_TRUE(ReadRecord(second, firstRecord));
  EXPECT_EQ(TrimTrailing(GetField(second.record, Field::FirstName)), "First");
}

TEST_F(StaleCopyTest, ChangeOfAContactDeletedMeanwhileIsStoredAsNew) {
  ReadRecord(second, 2);  // the form is open on it while the other copy deletes it
  ASSERT_TRUE(DeleteContact(first, 2));
  SetField(second.record, Field::Notes1, "kept anyway");
  ASSERT_EQ(StoreContact(second, 2, 2), StoreOutcome::Stored);
  ASSERT_EQ(test::ContactCount(second.keys), 1);
  ASSERT_TRUE(ReadRecord(second, RecordNumberOf(second.keys, 2)));
  EXPECT_EQ(TrimTrailing(GetField(second.record, Field::Notes1)), "kept anyway");
}

TEST_F(StaleCopyTest, DeleteOfAContactDeletedMeanwhileWritesNothing) {
  ASSERT_TRUE(DeleteContact(first, 2));
  test::AddContact(first, "Newer", "Contact");  // takes a fresh record, not the freed one's entry
  std::string keyBefore = test::ReadBytes(dir / "K"), datBefore = test::ReadBytes(dir / "D");
  EXPECT_FALSE(DeleteContact(second, 2));
  EXPECT_EQ(test::ReadBytes(dir / "K"), keyBefore);
  EXPECT_EQ(test::ReadBytes(dir / "D"), datBefore);
  EXPECT_EQ(second.keys.block, first.keys.block);  // the list now shows what is on disk
}

TEST_F(StaleCopyTest, RecordNumberGivenToSomeoneElseIsNotTheSameContact) {
  // The first copy deletes the contact of record 2 and a new one is stored
  // in record 2 again (a foreign copy may number as it likes).
  ASSERT_TRUE(DeleteContact(first, 2));
  test::FillContact(first.record, "Stranger", "Z");
  ASSERT_EQ(StoreContact(first, 2, 2), StoreOutcome::Stored);
  ASSERT_EQ(RecordNumberOf(first.keys, 2), 2);
  ReadRecord(second, 2);
  test::FillContact(second.record, "Shared", "One", "", "v2");
  ASSERT_EQ(StoreContact(second, 2, 2), StoreOutcome::Stored);
  EXPECT_EQ(test::ContactCount(second.keys), 2);  // the stranger is still there
  ASSERT_TRUE(ReadRecord(second, 2));
  EXPECT_EQ(TrimTrailing(GetField(second.record, Field::LastName)), "Stranger");
}

TEST_F(StaleCopyTest, OneCopyAloneNeverReloads) {
  EXPECT_FALSE(BeginChange(first));
  EndChange(first);
  test::AddContact(first, "Again", "x");
  EXPECT_FALSE(BeginChange(first));
  EndChange(first);
  EXPECT_TRUE(BeginChange(second));  // the second copy has not seen those saves
  EndChange(second);
}

// A copy that created the data file takes it back (an import whose input
// was malformed removes the empty data file it made, under the lock): the
// other copy, which opened the file meanwhile, stores into the file the
// name gives, not into the one removed.
TEST(TwoCopies, ADataFileRemovedByTheOtherCopyIsFollowedByItsName) {
  TempDir dir;
  DataSet maker, other;
  OpenDataSet(maker, dir / "D", dir / "K");
  OpenDataSet(other, dir / "D", dir / "K");
  BeginChange(maker);
  std::filesystem::remove(dir / "D");
  EndChange(maker);
  CloseDataSet(maker);
  test::AddContact(other, "Kept", "Anyway");
  DataSet later;
  OpenDataSet(later, dir / "D", dir / "K");
  EXPECT_EQ(test::ContactCount(later.keys), 1);
  ASSERT_TRUE(ReadRecord(later, RecordNumberOf(later.keys, 2)));
  EXPECT_EQ(TrimTrailing(GetField(later.record, Field::LastName)), "Kept");
}

}  // namespace
}  // namespace vel
