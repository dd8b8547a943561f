// Report files: plain text files in the program's directory that a report is
// written to instead of a printer.
#pragma once
#include <string>
#include <string_view>

#include "platform/files/printer.h"

namespace vel {

// A report file open for writing, created or emptied when opened. Writes are
// gathered and handed to the system in blocks; the first write goes out at
// once, so the readiness probe's empty line tests the file itself. Failures
// raise the run-time errors of the file system (61 disk full, 70 permission
// denied, 76 path not found, 57 device I/O, 75 any other).
class ReportFile : public ReportOutput {
 public:
  // Raises the file system's error when the file cannot be opened.
  explicit ReportFile(const std::string& path);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  void Write(std::string_view bytes) override;
  void Finish() override { Flush(); }
  void Flush();
  // Flushes and closes; a failure of the last flush is raised once.
  void Close();

 private:
  int fd_ = -1;
  bool wroteOnce_ = false;
  std::string pending_;
};

// The creation test of a new report file name: creates path empty when
// nothing at all stands at that name (a dangling link, a directory or a
// device is not replaced) and closes it again. Whether a file was created;
// failures are not raised.
bool CreateEmptyFile(const std::string& path);

}  // namespace vel
