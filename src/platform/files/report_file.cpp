/*
 * Gathers report text in pending_ and sends it out in blocks. Write appends and decides when to
 * flush; Flush, Close and the destructor all go through WriteAllTo, where an injected fault can
 * strike. A descriptor of -1 marks the file as closed.
 */
#include "platform/files/report_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"
#include "platform/core/run_time_error.h"

namespace vel {

namespace {

constexpr size_t kBlockBytes = 16384;

// 0 or the errno of the failure; an injected fault may cut it short first.
int WriteAllTo(int fd, std::string_view bytes) {
  if (bytes.empty()) return 0;
  size_t partial = 0;
  if (int err = TakeFileFault(FileOp::Write, &partial)) {
    // At least the last byte is held back, so a fault never leaves the whole text written.
    if (partial > 0) (void)::write(fd, bytes.data(), std::min(partial, bytes.size() - 1));  // cut short
    return err;
  }
  while (!bytes.empty()) {
    const ssize_t got = ::write(fd, bytes.data(), bytes.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : EIO;
    bytes.remove_prefix(size_t(got));
  }
  return 0;
}

}  // namespace

ReportFile::ReportFile(const std::string& path) {
  if (int err = TakeFileFault(FileOp::Open)) RaiseSystemError(err, path);
  // A FIFO or a device put in the file's place is refused at once (75).
  fd_ = OpenRegular(path, O_WRONLY | O_CREAT | O_TRUNC);
}

ReportFile::~ReportFile() {
  if (fd_ < 0) return;
  WriteAllTo(fd_, pending_);
  ::close(fd_);
}

void ReportFile::Write(std::string_view bytes) {
  if (fd_ < 0) RaiseError(kErrPathFileAccess, "report file is closed");
  pending_.append(bytes);
  if (!wroteOnce_ || pending_.size() >= kBlockBytes) Flush();
  // Not reached when Flush raises, so after a failed first write the next one goes out at once
  // too.
  wroteOnce_ = true;
}

void ReportFile::Flush() {
  if (fd_ < 0 || pending_.empty()) return;
  const int err = WriteAllTo(fd_, pending_);
  // Emptied even on failure, so that a later Flush or the destructor does not send the same bytes
  // again.
  pending_.clear();
  if (err != 0) RaiseSystemError(err, "report file");
}

void ReportFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  std::string rest;
  rest.swap(pending_);
  // Marked closed before the last write, so a second Close or the destructor does nothing even
  // when this one raises.
  fd_ = -1;
  const int err = WriteAllTo(fd, rest);
  ::close(fd);
  if (err != 0) RaiseSystemError(err, "report file");
}

bool CreateEmptyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace vel
