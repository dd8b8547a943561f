#include "platform/files/named_input.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

namespace {

// The mapping an InputBytes holds, for the handler of SIGBUS (one at a time:
// a program reads one input).
struct MappedInput {
  const char* begin = nullptr;
  size_t bytes = 0;
  char said[600] = {};  // "PATH: cut short while it was read\n"
  size_t saidBytes = 0;
  struct sigaction before {};
};
MappedInput gMapped;

void OnBusError(int, siginfo_t* info, void*) {
  const char* at = static_cast<const char*>(info->si_addr);
  if (at >= gMapped.begin && at < gMapped.begin + gMapped.bytes) {
    ssize_t ignored = ::write(STDERR_FILENO, gMapped.said, gMapped.saidBytes);
    (void)ignored;
    ::_exit(1);
  }
  // Not the input's: as if no handler were here.
  ::signal(SIGBUS, SIG_DFL);
}

void Say(MappedInput& m, const std::string& path) {
  constexpr std::string_view kTail = ": cut short while it was read\n";
  const size_t pathBytes = std::min(path.size(), sizeof m.said - kTail.size());
  std::memcpy(m.said, path.data(), pathBytes);
  std::memcpy(m.said + pathBytes, kTail.data(), kTail.size());
  m.saidBytes = pathBytes + kTail.size();
}

}  // namespace

InputBytes::~InputBytes() {
  if (mapped_ == nullptr) return;
  ::munmap(const_cast<char*>(mapped_), mappedBytes_);
  if (gMapped.begin == mapped_) {
    ::sigaction(SIGBUS, &gMapped.before, nullptr);
    gMapped.begin = nullptr;
    gMapped.bytes = 0;
  }
}

bool ReadNamedInputBytes(const std::string& path, size_t limit, InputBytes& out) {
  if (path == "-") {
    if (int err = ReadToEnd(STDIN_FILENO, limit, out.read_)) RaiseSystemError(err, "standard input");
    return true;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return false;
  if (fd < 0) RaiseSystemError(errno, path);
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                       static_cast<uint64_t>(st.st_size) <= limit && gMapped.begin == nullptr;
  void* map = regular ? ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  if (map == MAP_FAILED) {
    // A pipe, a device, an empty or too large file: read to its end.
    const int err = ReadToEnd(fd, limit, out.read_);
    ::close(fd);
    if (err != 0) RaiseSystemError(err, path);
    return true;
  }
  ::close(fd);
  out.mapped_ = static_cast<const char*>(map);
  out.mappedBytes_ = static_cast<size_t>(st.st_size);
  gMapped.begin = out.mapped_;
  gMapped.bytes = out.mappedBytes_;
  Say(gMapped, path);
  struct sigaction onBus {};
  onBus.sa_sigaction = OnBusError;
  onBus.sa_flags = SA_SIGINFO;
  sigemptyset(&onBus.sa_mask);
  ::sigaction(SIGBUS, &onBus, &gMapped.before);
  return true;
}

}  // namespace vel
