#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_faults.h"
#include "platform/files/replace_steps.h"
#include "platform/core/run_time_error.h"

namespace vel {

namespace {
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

size_t LastSlash(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Writes all of data at offset; an injected fault may cut it short first.
// Returns 0 or the errno of the failure.
int WriteAll(int fd, const char* data, size_t size, off_t offset) {
  return WriteAllAt(fd, data, size, offset, TakeDecidedFault(FileOp::Write));
}

// Reads up to size bytes at offset; returns the count read or -errno.
ssize_t ReadUpTo(int fd, char* buf, size_t size, off_t offset) {
  if (int err = TakeFileFault(FileOp::Read)) return -err;
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, buf + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -errno;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

int SyncFd(int fd, FileOp op) {
  return SyncWith(fd, TakeDecidedFault(op));
}

off_t RecordOffset(const RecordFile& f, int n, const ErrorPlace& at) {
  if (n < 1) RaiseError(kErrIllegalArgument, f.path + ": record number " + std::to_string(n), at);
  return static_cast<off_t>(n - 1) * f.recordLength;
}
}  // namespace

int WriteAllAt(int fd, const char* data, size_t size, int64_t offset, const DecidedFault& fault) {
  if (fault.err != 0) {
    const size_t partial = fault.partialBytes;
    if (partial > 0) (void)::pwrite(fd, data, partial < size ? partial : size, static_cast<off_t>(offset));
    return fault.err;
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // a write that makes no progress: the medium is full
    done += static_cast<size_t>(n);
  }
  return 0;
}

int SyncWith(int fd, const DecidedFault& fault) {
  if (fault.err != 0) return fault.err;
  return ::fsync(fd) == 0 ? 0 : errno;
}

void StartWritebackOf(int fd) noexcept { (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

void StartWriteback(RecordFile& f) noexcept {
  if (f.fd >= 0) StartWritebackOf(f.fd);
}

int OpenRegular(const std::string& path, int flags, bool missingIsNoFile, const ErrorPlace& at) {
  // Without O_NONBLOCK a FIFO would hold the open until a writer came, and
  // a terminal or a port device until it answered.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0 && missingIsNoFile && errno == ENOENT) return -1;
  if (fd < 0) RaiseSystemError(errno, path, at);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    RaiseError(kErrPathFileAccess, path + ": not a regular file", at);
  }
  // Regular files never block; the flag is taken back so that nothing
  // later reads EAGAIN as a failure.
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string FindFile(const std::string& dir, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  if (IsRegularFile(dir + name)) return dir + name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0 && IsRegularFile(dir + e->d_name)) {
      found = dir + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool FileExists(const std::string& dir, const std::string& name) { return !FindFile(dir, name).empty(); }

std::string ResolveFile(const std::string& fullName) {
  size_t cut = LastSlash(fullName);
  std::string found = FindFile(fullName.substr(0, cut), fullName.substr(cut));
  return found.empty() ? fullName : found;
}

int SystemErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return kErrPathNotFound;
    case EIO:
      return kErrDeviceIo;
    default:
      return kErrPathFileAccess;
  }
}

void RaiseSystemError(int errnoValue, const std::string& what, const ErrorPlace& at) {
  RaiseError(SystemErrorNumber(errnoValue), what + ": " + std::strerror(errnoValue), at);
}

void OpenRecordFile(RecordFile& f, const std::string& fullName, int recordLength, const ErrorPlace& at) {
  CloseRecordFile(f);
  std::string path = ResolveFile(fullName);
  if (int err = TakeFileFault(FileOp::Open)) RaiseSystemError(err, path, at);
  int fd = OpenRegular(path, O_RDWR | O_CREAT, false, at);
  f.fd = fd;
  f.recordLength = recordLength;
  f.path = path;
  f.endOfFile = false;
  f.locked = false;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    CloseRecordFile(*this);
    fd = std::exchange(other.fd, -1);
    recordLength = other.recordLength;
    path = std::move(other.path);
    endOfFile = other.endOfFile;
    locked = std::exchange(other.locked, false);
  }
  return *this;
}

RecordFile::~RecordFile() { CloseRecordFile(*this); }

void CloseRecordFile(RecordFile& f) {
  if (f.fd >= 0) ::close(f.fd);  // closing also lets go of the lock
  f.fd = -1;
  f.locked = false;
}

bool ReadRecordAt(RecordFile& f, int n, char* buf, const ErrorPlace& at) {
  off_t offset = RecordOffset(f, n, at);
  ssize_t got = ReadUpTo(f.fd, buf, static_cast<size_t>(f.recordLength), offset);
  if (got < 0) RaiseSystemError(static_cast<int>(-got), f.path, at);
  std::memset(buf + got, 0, static_cast<size_t>(f.recordLength - got));
  f.endOfFile = got < f.recordLength;
  return !f.endOfFile;
}

void WriteRecordAt(RecordFile& f, int n, const char* buf, const ErrorPlace& at) {
  off_t offset = RecordOffset(f, n, at);
  if (int err = WriteAll(f.fd, buf, static_cast<size_t>(f.recordLength), offset)) RaiseSystemError(err, f.path, at);
}

void FlushRecordFile(RecordFile& f, const ErrorPlace& at) {
  if (int err = SyncFd(f.fd, FileOp::Sync)) RaiseSystemError(err, f.path, at);
}

int64_t FileLength(const RecordFile& f, const ErrorPlace& at) {
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) RaiseSystemError(errno, f.path, at);
  return static_cast<int64_t>(st.st_size);
}

void TruncateFile(RecordFile& f, int64_t length, const ErrorPlace& at) {
  if (::ftruncate(f.fd, static_cast<off_t>(length)) != 0) RaiseSystemError(errno, f.path, at);
}

namespace {
// Whether the name of f still leads to the file f has open. An import of a
// malformed file removes the data file it created, under the lock; a copy
// that opened the file meanwhile waits for that lock.
bool NameLeadsTo(const RecordFile& f) {
  struct stat open {}, named {};
  if (::fstat(f.fd, &open) != 0) return true;  // nothing to tell by: as it is
  if (::stat(f.path.c_str(), &named) != 0) return errno != ENOENT;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
}  // namespace

void LockExclusive(RecordFile& f, const ErrorPlace& at) {
  if (f.locked) return;
  // A few turns at most: each is another copy removing the file again.
  for (int turn = 0;; ++turn) {
    while (::flock(f.fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return;
      RaiseSystemError(errno, f.path, at);
    }
    if (turn == 8 || NameLeadsTo(f)) break;
    const int fd = OpenRegular(f.path, O_RDWR | O_CREAT, false, at);
    ::close(f.fd);  // and with it the lock on the file removed
    f.fd = fd;
  }
  f.locked = true;
}

bool TryLockExclusive(RecordFile& f, const ErrorPlace& at) {
  if (f.locked) return true;
  while (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
    RaiseSystemError(errno, f.path, at);
  }
  f.locked = true;
  return true;
}

void Unlock(RecordFile& f) {
  if (f.locked && f.fd >= 0) ::flock(f.fd, LOCK_UN);
  f.locked = false;
}

bool ReadFileHead(const std::string& fullName, size_t maxBytes, std::string& out, const ErrorPlace& at) {
  std::string path = ResolveFile(fullName);
  out.clear();
  if (int err = TakeFileFault(FileOp::Open)) RaiseSystemError(err, path, at);
  int fd = OpenRegular(path, O_RDONLY, true, at);
  if (fd < 0) return false;
  out.resize(maxBytes);
  ssize_t got = ReadUpTo(fd, out.data(), maxBytes, 0);
  ::close(fd);
  if (got < 0) RaiseSystemError(static_cast<int>(-got), path, at);
  out.resize(static_cast<size_t>(got));
  return true;
}

std::string ReplacementTargetOf(const std::string& fullName, NameLookup lookup, const ErrorPlace& at) {
  std::string target = lookup == NameLookup::AnyCase ? ResolveFile(fullName) : fullName;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (::realpath(target.c_str(), real) != nullptr) target = real;
  }
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) RaiseError(kErrPathFileAccess, target + ": not a regular file", at);
  return target;
}

namespace {

// Gives the new file the owner, group and mode of the file it replaces, so
// that a save by another user (root through sudo) never locks the owner out.
// 0 or the errno of the failure (EPERM: this user cannot give the file
// away); a new file keeps the creator and mode 0600.
int TakeOwnershipOf(const std::string& target, int fd) {
  struct stat old {}, now {};
  if (::stat(target.c_str(), &old) != 0) return 0;
  if (::fstat(fd, &now) != 0) return errno;
  if ((old.st_uid != now.st_uid || old.st_gid != now.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return errno;
  // After the chown, which may clear set-id bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
  return 0;
}

}  // namespace

int CreateTemporary(const std::string& target, std::string& tempPath) {
  size_t cut = LastSlash(target);
  tempPath = target.substr(0, cut) + "." + target.substr(cut) + ".XXXXXX";
  if (int err = TakeFileFault(FileOp::Open)) return -err;
  int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return -errno;
  if (int err = TakeOwnershipOf(target, fd)) {
    ::close(fd);
    ::unlink(tempPath.c_str());
    return -err;
  }
  return fd;
}

namespace {
// Flushes the directory so that the rename itself survives a crash. A file
// system that cannot flush directories (EINVAL) has nothing to flush.
void SyncDirectory(const std::string& target, const ErrorPlace& at) {
  size_t cut = LastSlash(target);
  std::string dir = cut == 0 ? "." : target.substr(0, cut);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // unreadable directory: the rename is done, nothing to flush through
  int err = SyncFd(fd, FileOp::SyncDir);
  ::close(fd);
  if (err != 0 && err != EINVAL) RaiseSystemError(err, dir, at);
}
}  // namespace

void PutTemporaryInPlace(const std::string& temp, const std::string& target, int err, const ErrorPlace& at) {
  if (err == 0) err = TakeFileFault(FileOp::Rename);
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());  // the old file is untouched
    RaiseSystemError(err, target, at);
  }
  SyncDirectory(target, at);
}

void ReplaceFileAtomically(const std::string& fullName, std::string_view content, NameLookup lookup,
                           const ErrorPlace& at) {
  const std::string target = ReplacementTargetOf(fullName, lookup, at);
  std::string temp;
  int fd = CreateTemporary(target, temp);
  if (fd < 0) RaiseSystemError(-fd, target, at);
  int err = WriteAll(fd, content.data(), content.size(), 0);
  if (err == 0) err = SyncFd(fd, FileOp::Sync);
  if (::close(fd) != 0 && err == 0) err = errno;
  PutTemporaryInPlace(temp, target, err, at);
}

}  // namespace vel

namespace vel {

namespace {
// Whether name is ".BASE.XXXXXX" or ".BASE.damagedN.XXXXXX": a temporary
// file of a replace of BASE or of a kept copy of it (BASE without regard to
// case, as the file itself is found).
bool IsTemporaryOf(const std::string& name, const std::string& base) {
  constexpr size_t kSuffix = 7;  // ".XXXXXX" of mkostemp
  if (name.size() < 1 + base.size() + kSuffix || name[0] != '.') return false;
  if (::strncasecmp(name.c_str() + 1, base.c_str(), base.size()) != 0) return false;
  const std::string tail = name.substr(name.size() - kSuffix);
  if (tail[0] != '.') return false;
  for (size_t i = 1; i < kSuffix; ++i)
    if (!std::isalnum(static_cast<unsigned char>(tail[i]))) return false;
  std::string middle = name.substr(1 + base.size(), name.size() - kSuffix - 1 - base.size());
  if (middle.empty()) return true;
  if (middle.rfind(".damaged", 0) != 0) return false;
  return middle.find_first_not_of("0123456789", 8) == std::string::npos;
}
}  // namespace

void RemoveLeftoverTemporaries(const std::string& fullName) {
  const size_t cut = LastSlash(fullName);
  const std::string dir = fullName.substr(0, cut), base = fullName.substr(cut);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    if (!IsTemporaryOf(e->d_name, base)) continue;
    struct stat st {};
    const std::string path = dir + e->d_name;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(path.c_str());
  }
  ::closedir(d);
}

}  // namespace vel

namespace vel {

std::vector<std::string> NamesWithLeftoverTemporaries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() < 9 || name[0] != '.') continue;
    std::string base = name.substr(1, name.size() - 8);  // without "." and ".XXXXXX"
    const size_t kept = base.rfind(".damaged");
    if (kept != std::string::npos && kept > 0) base.resize(kept);
    if (IsTemporaryOf(name, base) && std::find(names.begin(), names.end(), base) == names.end()) names.push_back(base);
  }
  ::closedir(d);
  return names;
}

}  // namespace vel
