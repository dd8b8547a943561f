/*
 * Holds an flock on a file that its holder deletes on release, so a waiter must check, once woken,
 * that the path still names the file it locked.
 */
#include "platform/resident/resident_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel::resident {

int TakeLockFile(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat held {}, there {};
    // Different inodes mean the holder unlinked this file while we waited: newcomers would lock
    // another one.
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
        held.st_ino == there.st_ino)
      return fd;
    ::close(fd);
  }
}

// Unlinked before unlocking: the other order could delete a file the next holder has already
// locked.
void DropLockFile(int& fd, const std::string& path) {
  if (fd < 0) return;
  ::unlink(path.c_str());
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

std::string BesideSocket(const std::string& socketPath, const std::string& extension) {
  const std::string suffix = ".sock";
  const bool named = socketPath.size() > suffix.size() &&
                     socketPath.compare(socketPath.size() - suffix.size(), suffix.size(), suffix) == 0;
  return (named ? socketPath.substr(0, socketPath.size() - suffix.size()) : socketPath) + extension;
}

}  // namespace vel::resident
