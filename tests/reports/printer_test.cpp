// The outputs behind the report channel: printer devices (a FIFO or a file
// stands in for the port), the print spooler through stand-in lp and lpstat
// programs, and report files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/files/printer.h"
#include "platform/files/report_file.h"
#include "reports/report_fixture.h"

namespace vel {
namespace {

using test::ErrorOf;
using test::ReadBytes;
using test::ReportDir;

// An unset and an empty setting give the same result: the port number picks the device, 1 for
// /dev/lp0 and 2 for /dev/lp1. A path replaces the device, and the prefix "lp:" turns to the
// spooler with the rest as the destination, so "lp:office" gives "office" and "lp:" alone an empty
// name.
TEST(PrinterTarget, PortSettings) {
  struct Case { int port; const char* setting; bool spooler; const char* path; const char* destination; };
  const Case cases[] = {
      {1, nullptr, false, "/dev/lp0", ""},        {2, nullptr, false, "/dev/lp1", ""},
      {1, "", false, "/dev/lp0", ""},             {2, "/tmp/printer", false, "/tmp/printer", ""},
      {1, "lp:", true, "", ""},                   {2, "lp:office", true, "", "office"},
  };
  for (const Case& c : cases) {
    const PrinterTarget t = PrinterTargetOf(c.port, c.setting);
    EXPECT_EQ(t.spooler, c.spooler) << c.port << " " << (c.setting ? c.setting : "(unset)");
    EXPECT_EQ(t.devicePath, c.path);
    EXPECT_EQ(t.destination, c.destination);
  }
  // A name that starts with a dash would be read by lp as an option. The empty name fails this
  // check too, although a SpoolerJob without a name prints to the default destination, so the two
  // cases must be kept apart.
  for (const char* bad : {"", "-o", "a b", "x/y", "tab\t"}) EXPECT_FALSE(IsSafeDestinationName(bad)) << bad;
  EXPECT_TRUE(IsSafeDestinationName("Office_Laser-2"));
}

TEST(PrinterDevice, NotThereThenThere) {
  ReportDir dir;
  // Making the device raises nothing even if the path does not exist; the error comes from the
  // first Write.
  PrinterDevice missing(dir / "no/such/port");
  EXPECT_EQ(ErrorOf([&] { missing.Write("\r\n"); }), kErrDeviceTimeout);

  const std::string fifo = dir / "lp0";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PrinterDevice port(fifo);
  // Opening a FIFO only for writing waits for a reader unless it is opened non-blocking, so a
  // blocking open would hang the test here.
  EXPECT_EQ(ErrorOf([&] { port.Write("\r\n"); }), kErrDeviceTimeout) << "nobody reads: not ready";

  std::string got;
  // The open blocks until a writer arrives, and the loop ends when read returns 0, after the last
  // writer has closed. The string got needs no lock because the test looks at it only after join.
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[256];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    ::close(fd);
  });
  // The retry opens the port anew once the printer is there.
  int error = kErrDeviceTimeout;
  // The reader thread may not have reached its open yet, so the first tries can still time out. A
  // failed try must leave no bytes behind, since got may hold the probe line only once.
  for (int i = 0; i < 2000 && error != 0; ++i) {
    error = ErrorOf([&] { port.Write("\r\n"); });
    if (error != 0) ::usleep(1000);
  }
  EXPECT_EQ(error, 0);
  port.Write("report");
  // Close has to come before join: the reader sees the end of the FIFO only when the writer is
  // gone, and in the other order both would wait forever.
  port.Close();
  reader.join();
  EXPECT_EQ(got, "\r\nreport");
}

TEST(PrinterDevice, ReaderGoneIsAnErrorNotTheEndOfTheProgram) {
  ReportDir dir;
  const std::string fifo = dir / "lp1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK opens the reading end without waiting for a writer, so one thread can hold both
  // ends.
  const int readFd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  PrinterDevice port(fifo);
  port.Write("x");
  ::close(readFd);
  // Writing to a FIFO without a reader raises SIGPIPE, which by default ends the process. The port
  // was already open, so the error is kErrDeviceIo and not the time-out of a port that is not
  // ready.
  EXPECT_EQ(ErrorOf([&] { port.Write("y"); }), kErrDeviceIo);
}

TEST(PrinterDevice, FileStandsInForThePort) {
  ReportDir dir;
  // The temporary stream is closed at the end of this statement, so the old line is in the file
  // before the port opens it.
  std::ofstream(dir / "port") << "before\n";
  PrinterDevice port(dir / "port");
  port.Write("\r\nline\r\n");
  port.Close();
  EXPECT_EQ(ReadBytes(dir / "port"), "before\n\r\nline\r\n") << "a printer takes lines after what it printed";
}

// Stand-in lp and lpstat on PATH: destination "office" exists and accepts
// jobs and is the default; lp stores each job in the spool folder.
struct StandInSpooler {
  ReportDir dir;
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  StandInSpooler() {
    Script("lpstat",
           "case \"$1\" in\n"
           "  -d) echo 'system default destination: office' ;;\n"
           "  -a) if [ \"$2\" = office ]; then echo \"office accepting requests since Mon\"; else\n"
           "        echo \"lpstat: Invalid destination name in list \\\"$2\\\".\" >&2; exit 1; fi ;;\n"
           "esac\n");
    // The job's file is named after the argument that follows -d, so job-office appears only if lp
    // was given "office" by name. The path is joined without a slash, so dir.path must end in one.
    Script("lp", "[ \"$1\" = -d ] || exit 2\ncat > \"" + dir.path + "job-$2\"\necho 'request id is x-1'\n");
    ::setenv("PATH", (dir.path + ":" + oldPath).c_str(), 1);
  }
  ~StandInSpooler() { ::setenv("PATH", oldPath.c_str(), 1); }
  // Calling this again with the same name replaces the program, which lets a test change how lp
  // behaves between two jobs. The old PATH stays behind the folder, so the scripts still find cat,
  // sleep and mv.
  void Script(const std::string& name, const std::string& body) {
    std::ofstream(dir / name) << "#!/bin/sh\n" << body;
    ::chmod((dir / name).c_str(), 0755);
  }
};

TEST(SpoolerJob, UnknownDestinationIsNotReady) {
  StandInSpooler spooler;
  // Both names fail at the first Write, before any job is handed over. IsSafeDestinationName also
  // rejects "-o".
  for (const char* name : {"nowhere", "-o"}) {
    SpoolerJob job(name);
    EXPECT_EQ(ErrorOf([&] { job.Write("\r\n"); }), kErrDeviceTimeout) << name;
  }
}

// Polls a hand-over to its end, as the Printing window does; how many polls
// found it still running.
int HandOverToTheEnd(SpoolerJob& job, HandOver& state) {
  // There is no upper limit: the loop ends only when a poll returns something other than Pending,
  // and that value is left in state for the caller.
  int pending = 0;
  while ((state = job.PollHandOver()) == HandOver::Pending) {
    ++pending;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pending;
}

TEST(SpoolerJob, JobIsHandedOverAtFinish) {
  StandInSpooler spooler;
  // The empty name must end in job-office as well, so the default destination has to be looked up
  // before lp is called.
  for (const char* name : {"office", ""}) {
    SpoolerJob job(name);
    job.Write("\r\n");
    job.Write("Dr. Ann Abbott\r\n");
    // The file is removed at the end of each pass; otherwise the second name would find the first
    // one's job here.
    EXPECT_FALSE(std::ifstream(spooler.dir / "job-office")) << "a job before the report ended";
    job.Finish();
    HandOver state;
    HandOverToTheEnd(job, state);
    EXPECT_EQ(state, HandOver::Done);
    EXPECT_EQ(ReadBytes(spooler.dir / "job-office"), "\r\nDr. Ann Abbott\r\n") << "destination '" << name << "'";
    ::unlink((spooler.dir / "job-office").c_str());
  }
}

// A slow lp is polled, never waited for and never killed; one that refuses
// the job (exit status 1) is Refused, and Finish hands the same report over
// again to the next one.
TEST(SpoolerJob, SlowLpIsNeverWaitedForAndARefusedJobGoesAgain) {
  StandInSpooler spooler;
  const std::string job = spooler.dir / "job-office";
  // The job gets its final name only after the sleep, so an lp that was ended early would leave no
  // job-office at all.
  spooler.Script("lp", "cat > \"" + job + ".tmp\"; sleep 1; mv \"" + job + ".tmp\" \"" + job + "\"\n");
  SpoolerJob slow("office");
  slow.Write("\r\nreport\r\n");
  slow.Finish();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(slow.PollHandOver(), HandOver::Pending);
  // The limit is half of the second that lp sleeps, which leaves room for a slow machine but not
  // for a poll that waits.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "a poll waited for lp";
  HandOver state;
  EXPECT_GT(HandOverToTheEnd(slow, state), 0);
  EXPECT_EQ(state, HandOver::Done) << "lp was ended before it took the job";
  EXPECT_EQ(ReadBytes(job), "\r\nreport\r\n");
  ::unlink(job.c_str());

  // The script reads the whole job before it exits, so the refusal comes from the exit status and
  // not from a broken pipe.
  spooler.Script("lp", "cat >/dev/null; exit 1\n");
  SpoolerJob refused("office");
  refused.Write("\r\nsame report\r\n");
  refused.Finish();
  HandOverToTheEnd(refused, state);
  EXPECT_EQ(state, HandOver::Refused);
  spooler.Script("lp", "cat > \"" + job + "\"\n");
  // Nothing is written between the two calls of Finish, so the job must keep its text after a
  // refusal.
  refused.Finish();  // Retry
  HandOverToTheEnd(refused, state);
  EXPECT_EQ(state, HandOver::Done);
  EXPECT_EQ(ReadBytes(job), "\r\nsame report\r\n");
}

TEST(ReportFile, WritesCreatesAndEmpties) {
  ReportDir dir;
  std::ofstream(dir / "OLD.TXT") << "old content";
  {
    ReportFile f(dir / "OLD.TXT");
    EXPECT_EQ(ReadBytes(dir / "OLD.TXT"), "") << "emptied when opened";
    f.Write("\r\n");
    // The file is read while f is still open, so a Write that only filled a buffer would fail
    // here.
    EXPECT_EQ(ReadBytes(dir / "OLD.TXT"), "\r\n") << "the probe line reaches the file at once";
    f.Write("a line");
    f.Finish();
    EXPECT_EQ(ReadBytes(dir / "OLD.TXT"), "\r\na line");
  }
  // Unlike PrinterDevice, a ReportFile opens its path when it is made, so the constructor itself
  // raises the error.
  EXPECT_EQ(ErrorOf([&] { ReportFile missing(dir / "no/such/dir/R.TXT"); }), kErrPathNotFound);
}

TEST(ReportFile, CreationTestCreatesOnlyWhereNothingStands) {
  ReportDir dir;
  EXPECT_TRUE(CreateEmptyFile(dir / "NEW.TXT"));
  EXPECT_EQ(ReadBytes(dir / "NEW.TXT"), "");
  EXPECT_FALSE(CreateEmptyFile(dir / "NEW.TXT")) << "already there";
  ASSERT_EQ(::mkdir((dir / "DIR.TXT").c_str(), 0700), 0);
  EXPECT_FALSE(CreateEmptyFile(dir / "DIR.TXT"));
  // The link's target does not exist. A plain create would follow the link and make "elsewhere",
  // so the test also checks that no such entry has appeared.
  ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "LINK.TXT").c_str()), 0);
  EXPECT_FALSE(CreateEmptyFile(dir / "LINK.TXT"));
  struct stat st {};
  EXPECT_NE(::lstat((dir / "elsewhere").c_str(), &st), 0) << "a dangling link is not followed";
  EXPECT_FALSE(CreateEmptyFile(dir / "no/such/R.TXT"));
}

}  // namespace
}  // namespace vel
