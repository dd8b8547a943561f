// The atomic replace keeps the owner, group and mode of the file it
// replaces: root saving a user's data set (through sudo) must not leave the
// key file root's, locking its owner out. Where the saver cannot give the
// new file those, nothing changes and the save is refused with 70. Needs
// root to hand files to another user; skipped otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "store/fault_scenarios.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vel::test {
namespace {

constexpr uid_t kOther = 65534;  // nobody: another user, who need not exist by name

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(FileOwner, RootsReplaceKeepsTheUsersOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempDir dir;
  const std::string file = dir.path + "VELLAMOR.KEY";
  WriteBytes(file, "old");
  ASSERT_EQ(chown(file.c_str(), kOther, kOther), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ReplaceFileAtomically(file, "new");
  const struct stat st = StatOf(file);
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(st.st_uid, kOther);
  EXPECT_EQ(st.st_gid, kOther);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileOwner, AUserWhoCannotKeepTheOwnerChangesNothingAndGets70) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a save as another user";
  TempDir dir;
  const std::string file = dir.path + "VELLAMOR.KEY";
  WriteBytes(file, "root's");
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);  // anyone may write it...
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);  // ...and replace it
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kOther) != 0 || setuid(kOther) != 0) _exit(99);
    // The directory lets this user create the temporary file: the refusal
    // must come from the owner it cannot give.
    const std::string probe = dir.path + "probe";
    if (FILE* f = std::fopen(probe.c_str(), "w")) {
      std::fclose(f);
      std::remove(probe.c_str());
    } else {
      _exit(98);
    }
    _exit(ErrorOf([&] { ReplaceFileAtomically(file, "nobody's"); }));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 70);
  EXPECT_EQ(ReadBytes(file), "root's");
  EXPECT_EQ(StatOf(file).st_uid, 0u);
  EXPECT_EQ(HiddenFilesIn(dir.path), "") << "the refused replace left its temporary file";
}

}  // namespace
}  // namespace vel::test
