// The printers behind "LPT1:" and "LPT2:". Each is a device path
// (VELLAMOR_LPT1 / VELLAMOR_LPT2, by default /dev/lp0 and /dev/lp1) or, given
// as "lp:NAME" or "lp:", a destination of the print spooler, reached by
// running `lp` and `lpstat` directly, never through a shell.
//
// A printer that cannot take output raises the printer errors: 24 (time-out:
// nothing answers), 27 (out of paper), 57 (I/O error).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/output_channel.h"

namespace vel {

// An output channel a report is written to. Finish, at the end of the
// report, hands it over: a spooler job goes to print, a file's last block is
// written.
class ReportOutput : public OutputChannel {
 public:
  virtual void Finish() {}
};

struct PrinterTarget {
  bool spooler = false;
  std::string devicePath;   // when not the spooler
  std::string destination;  // the spooler's destination; empty for its default
};

// What "LPTn:" stands for, from the value of VELLAMOR_LPTn (null: not set).
PrinterTarget PrinterTargetOf(int port, const char* setting);
// The same, reading the environment.
PrinterTarget PrinterTargetOf(int port);

// A printer device. It is opened at the first write and again at every write
// after a failure, so a device that cannot be opened is "not ready" exactly
// like one that cannot be written, and Retry tries it anew.
class PrinterDevice : public ReportOutput {
 public:
  explicit PrinterDevice(std::string path) : path_(std::move(path)) {}
  ~PrinterDevice() { Close(); }
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  void Write(std::string_view bytes) override;
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
};

// A job for the print spooler. The first write asks `lpstat` whether the
// destination exists and accepts jobs and starts `lp`, whose input the report
// then goes to; Finish closes that input, which hands the job over.
class SpoolerJob : public ReportOutput {
 public:
  explicit SpoolerJob(std::string destination) : destination_(std::move(destination)) {}
  ~SpoolerJob();
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  void Write(std::string_view bytes) override;
  // Hands the job over and waits for `lp`; error 57 when it refused the job.
  void Finish() override;

 private:
  void Start();
  std::string destination_;
  int input_ = -1;   // lp's standard input
  pid_t child_ = -1;
};

// The output behind "LPTn:": its device, or a job for the spooler.
std::unique_ptr<ReportOutput> OpenPrinterOutput(int port);

// Whether a spooler destination name can be handed to lp and lpstat as it is:
// printable, without blanks, and not looking like an option.
bool IsSafeDestinationName(std::string_view name);

}  // namespace vel
