/*
 * Moves runs of records between a buffer and the file at explicit offsets, leaving the
 * descriptor's own position alone. Both directions check the first record number, let an injected
 * fault strike, then loop over partial transfers.
 */
#include "platform/files/record_runs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_faults.h"
#include "platform/core/run_time_error.h"

namespace vel {

namespace {
// Record numbers start at 1: with 128-byte records, record 3 starts at byte 256. The cast comes
// before the product, so that it is computed in off_t.
off_t RunOffset(const RecordFile& f, int first) {
  if (first < 1) RaiseError(kErrIllegalArgument, f.path + ": record number " + std::to_string(first));
  return static_cast<off_t>(first - 1) * f.recordLength;
}
}  // namespace

int ReadRecordRun(RecordFile& f, int first, int count, char* buf) {
  const off_t at = RunOffset(f, first);
  const size_t size = static_cast<size_t>(count) * static_cast<size_t>(f.recordLength);
  if (int err = TakeFileFault(FileOp::Read)) RaiseSystemError(err, f.path);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(f.fd, buf + got, size - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseSystemError(errno, f.path);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  std::memset(buf + got, 0, size - got);
  // A record cut off by the end of the file is not counted: 250 bytes of 100-byte records give 2,
  // though buf holds the third's first 50 bytes.
  return static_cast<int>(got / static_cast<size_t>(f.recordLength));
}

void WriteRecordRun(RecordFile& f, int first, int count, const char* buf) {
  const off_t at = RunOffset(f, first);
  const size_t size = static_cast<size_t>(count) * static_cast<size_t>(f.recordLength);
  size_t partial = 0;
  if (int err = TakeFileFault(FileOp::Write, &partial)) {
    if (partial > 0) (void)::pwrite(f.fd, buf, partial < size ? partial : size, at);
    RaiseSystemError(err, f.path);
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(f.fd, buf + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseSystemError(errno, f.path);
    if (n == 0) RaiseSystemError(ENOSPC, f.path);  // no progress: the medium is full
    done += static_cast<size_t>(n);
  }
}

}  // namespace vel
