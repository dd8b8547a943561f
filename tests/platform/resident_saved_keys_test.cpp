// The keys file: the bindings a copy saved, read back as they were written,
// and the lock beside the socket that exists only while it is held.
#include "platform/resident/resident_saved_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/resident/resident_lock.h"
#include "support/temp_dir.h"

namespace vel::resident {
namespace {

TEST(KeysFile, TheSavedBindingsComeBackAsTheyWent) {
  test::TempDir dir("vel-keys");
  const SavedBindings saved = {{"M-t", "bind-key -T root M-t display-message \"the user's\"\n"}, {"M-T", ""}};
  ASSERT_TRUE(WriteKeysFile(dir / "x.keys", saved));
  struct stat st {};
  ASSERT_EQ(stat((dir / "x.keys").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(dir.Exists("x.keys.new"));
  const SavedBindings back = ReadKeysFile(dir / "x.keys");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(SavedBindingOf(back, "M-t"), saved[0].second);
  EXPECT_EQ(SavedBindingOf(back, "M-T"), "") << "unbound before";
  EXPECT_EQ(SavedBindingOf(back, "M-x"), "") << "never saved";
  EXPECT_TRUE(ReadKeysFile(dir / "none.keys").empty());
  EXPECT_FALSE(WriteKeysFile(dir / "y.keys", {{"M-t", "two\nlines"}})) << "one line per key";
}

TEST(StartsLock, ItsFileOnlyWhileHeld) {
  test::TempDir dir("vel-lock");
  const std::string lock = BesideSocket(dir / "default-42.sock", ".lock");
  EXPECT_EQ(lock, dir / "default-42.lock");
  int fd = TakeLockFile(lock);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(dir.Exists("default-42.lock"));
  DropLockFile(fd, lock);
  EXPECT_EQ(fd, -1);
  EXPECT_FALSE(dir.Exists("default-42.lock"));
}

}  // namespace
}  // namespace vel::resident
