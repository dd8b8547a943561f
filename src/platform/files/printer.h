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

#include "platform/files/output_channel.h"

namespace vel {

enum class HandOver {
  Done,     // the output has the whole report
  Pending,  // still being handed over: poll again
  Refused,  // the spooler refused or failed the job; Finish hands it over anew
};

// An output channel a report is written to. Finish, at the end of the
// report, hands it over: a spooler job goes to print, a file's last block is
// written. A hand-over can take a while (a slow spooler): PollHandOver,
// which never waits, tells how it stands, so that the screen stays live.
class ReportOutput : public OutputChannel {
 public:
  virtual void Finish() {}
  virtual HandOver PollHandOver() { return HandOver::Done; }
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
// destination exists and accepts jobs (24 when not: "not ready"); the report
// is kept whole, and Finish starts `lp` and hands it the report. `lp` is
// never killed: it may still be taking the job. A refused or failed job can
// be handed over again with the same report.
class SpoolerJob : public ReportOutput {
 public:
  explicit SpoolerJob(std::string destination) : destination_(std::move(destination)) {}
  ~SpoolerJob();
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  void Write(std::string_view bytes) override;
  void Finish() override;
  HandOver PollHandOver() override;

 private:
  void EndInput();
  std::string destination_;
  std::string name_;     // the destination lpstat accepted
  std::string report_;   // everything written, for each hand-over
  size_t sent_ = 0;      // of report_, to the running lp
  bool inputFailed_ = false;
  HandOver state_ = HandOver::Done;
  int input_ = -1;   // lp's standard input
  pid_t child_ = -1;
};

// The output behind "LPTn:": its device, or a job for the spooler.
std::unique_ptr<ReportOutput> OpenPrinterOutput(int port);

// Whether a spooler destination name can be handed to lp and lpstat as it is:
// printable, without blanks, and not looking like an option.
bool IsSafeDestinationName(std::string_view name);

}  // namespace vel
