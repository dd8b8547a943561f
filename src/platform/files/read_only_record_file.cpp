#include "platform/files/read_only_record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/run_time_error.h"

namespace vel {

void OpenRecordFileToRead(RecordFile& f, const std::string& fullName, int recordLength) {
  CloseRecordFile(f);
  const std::string path = ResolveFile(fullName);
  // Not blocking: a FIFO in the file's place would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) RaiseSystemError(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    RaiseError(kErrPathFileAccess, path + ": not a regular file");
  }
  f.fd = fd;
  f.recordLength = recordLength;
  f.path = path;
  f.endOfFile = false;
  f.locked = false;
}

}  // namespace vel
