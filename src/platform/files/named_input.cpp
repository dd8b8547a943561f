#include "platform/files/named_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/files.h"

namespace vel {

namespace {

// Reads fd to its end or to limit + 1 bytes; 0 or the errno of a failure.
// The room grows by doubling (a regular file's size is known at once), so
// what is held stays below twice what was read.
int ReadToEnd(int fd, size_t limit, std::string& out) {
  out.clear();
  struct stat st {};
  size_t room = 64u << 10;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) room = static_cast<size_t>(st.st_size) + 1;
  room = std::min(room, limit + 1);
  for (;;) {
    if (out.size() == room) room = std::min(room * 2, limit + 1);
    if (out.size() >= limit + 1) return 0;
    const size_t had = out.size();
    out.resize(room);
    const ssize_t n = ::read(fd, out.data() + had, room - had);
    out.resize(had + static_cast<size_t>(n > 0 ? n : 0));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
  }
}

}  // namespace

bool ReadNamedInput(const std::string& path, size_t limit, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return false;
  if (fd < 0) RaiseSystemError(errno, path);
  const int err = ReadToEnd(fd, limit, out);
  ::close(fd);
  if (err != 0) RaiseSystemError(err, path);
  return true;
}

void ReadStandardInput(size_t limit, std::string& out) {
  if (int err = ReadToEnd(STDIN_FILENO, limit, out)) RaiseSystemError(err, "standard input");
}

}  // namespace vel
