// A report whose output fails at every write in turn (a full disk, an I/O
// error), to a report file and to a printer: the first write is the
// readiness probe, whose failure shows the not-ready message and lets the
// user cancel; a later one ends in the error window with its number. The
// output then holds a beginning of the report and never the whole of it,
// so a cut-off report never looks complete.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/file_faults.h"
#include "store/fault_scenarios.h"
#include "support/monkey_run.h"
#include "support/seeing_io.h"

namespace vel::test {
namespace {

struct Output {
  const char* name;
  bool printer;
};

struct ReportRun {
  ProgramRun run;
  bool notReadyShown = false;
  std::string output;
};

ReportRun PrintStandardReport(const std::string& home, const Output& out) {
  const std::string printed = home + (out.printer ? "printer.out" : "OUT.TXT");
  if (out.printer) {
    WriteBytes(printed, "");
    setenv("VELLAMOR_LPT1", printed.c_str(), 1);
  }
  auto io = std::make_unique<SeeingIo>();
  io->looked = out.printer ? "Printer (LPT1:) is not ready" : "Printer (OUT.TXT) is not ready";
  auto app = std::make_unique<App>();
  app->ui.io = io.get();
  io->Type(Key::Char(' '));
  for (Key k : Keys({kF10, "p", "S", "A", out.printer ? "1" : "3"})) io->Type(k);
  if (!out.printer)
    for (Key k : Keys({"OUT", kEnter})) io->Type(k);
  for (int i = 0; i < 8; ++i) io->Type(Key::Char(keys::kEsc));
  Environment env;
  env.variables["VELLAMOR_HOME"] = home;
  ReportRun r;
  r.run.status = RunStartUp(*app, "/NOTSR", env);
  app.reset();  // closes the report channel as the end of the program does
  unsetenv("VELLAMOR_LPT1");
  r.run.screen = io->screen.Dump();
  const std::string row = io->screen.RowText(12);
  if (row.find("Error#") != std::string::npos) r.run.errorNumber = std::atoi(row.substr(23, 6).c_str());
  r.notReadyShown = io->seen;
  r.output = ReadBytes(printed);
  return r;
}

TEST(ReportFaults, EveryWriteFailingGivesTheMessageOrTheErrorAndNeverAWholeReport) {
  int injected = 0;
  for (const Output out : {Output{"report file", false}, Output{"printer", true}}) {
    MonkeyDir clean;
    PrepareProgramDir(clean.Home());
    ClearFileFaults();
    const ReportRun whole = PrintStandardReport(clean.Home(), out);
    const int64_t writes = FileOpCount(FileOp::Write);
    ClearFileFaults();
    ASSERT_EQ(whole.run.status, 0) << whole.run.screen;
    ASSERT_GT(whole.output.size(), 100u) << out.name << ": no report";
    ASSERT_GE(writes, 2) << out.name;
    for (int nth = 1; nth <= writes; ++nth)
      for (int err : {ENOSPC, EIO}) {
        MonkeyDir dir;
        PrepareProgramDir(dir.Home());
        ClearFileFaults();
        InjectFileFault(FileOp::Write, nth, err, nth == 1 ? 0 : 3);
        const ReportRun r = PrintStandardReport(dir.Home(), out);
        ClearFileFaults();
        ++injected;
        const std::string what = std::string(out.name) + ", write " + std::to_string(nth) + " fails with " +
                                 std::to_string(err);
        if (nth == 1) {
          EXPECT_TRUE(r.notReadyShown) << what << ": no not-ready message";
          EXPECT_EQ(r.run.status, 0) << what << ": cancelling did not go on\n" << r.run.screen;
          EXPECT_EQ(r.output, "") << what << ": a cancelled report wrote more than its probe";
          continue;
        }
        const int expected = out.printer ? (err == ENOSPC ? 27 : 57) : SystemErrorNumber(err);
        EXPECT_NE(r.run.status, 0) << what << ": the failure was not reported\n" << r.run.screen;
        EXPECT_EQ(r.run.errorNumber, expected) << what << "\n" << r.run.screen;
        EXPECT_LT(r.output.size(), whole.output.size()) << what << ": the output looks complete";
        EXPECT_EQ(whole.output.compare(0, r.output.size(), r.output), 0) << what << ": not a beginning of the report";
      }
  }
  std::printf("report faults: %d failing writes injected\n", injected);
}

}  // namespace
}  // namespace vel::test
