// A FIFO or a device standing where a file of the program belongs is a file
// that cannot be used: run-time error 75 at once, never an open that waits
// for a writer that never comes. Each case runs in a child with an alarm, so
// a hang fails the test instead of stopping it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/files/report_file.h"
#include "store/fault_scenarios.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vel::test {
namespace {

// Runs body in a child that may take 10 seconds; its exit status, or -1
// when it hung (killed by the alarm) or crashed.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct UnusableCase {
  const char* file;
  const char* how;  // "fifo" or a device to link to
  std::vector<Key> keys;
};

TEST(UnusableFiles, AFifoOrADeviceInAFilesPlaceIsErrorSeventyFiveAtOnce) {
  const std::vector<UnusableCase> cases = {
      {"VELLAMOR.KEY", "fifo", {}},
      {"VELLAMOR.DAT", "fifo", {}},
      {"VELLAMOR.CFG", "fifo", {}},
      {"VELLAMOR.KEY", "/dev/zero", {}},
      {"VELLAMOR.CFG", "/dev/null", {}},
      {"VELLAMOR.IND", "fifo", Keys({kF10, "f"})},
  };
  for (const UnusableCase& c : cases) {
    TempDir dir;
    const std::string path = dir.path + c.file;
    if (std::string(c.how) == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(symlink(c.how, path.c_str()), 0);
    }
    const int status = InChild([&] {
      const ProgramRun run = RunProgramWith(dir.path, c.keys);
      return run.status != 0 && run.errorNumber == 75 ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << c.file << " as " << c.how << (status < 0 ? ": the program hung" : ": not error 75");
  }
}

TEST(UnusableFiles, AReportFileThatIsAFifoIsRefusedAtOnce) {
  TempDir dir;
  const std::string path = dir.path + "OUT.TXT";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int status = InChild([&] { return ErrorOf([&] { ReportFile f(path); }); });
  EXPECT_EQ(status, 75) << (status < 0 ? "the open hung" : "");
}

}  // namespace
}  // namespace vel::test
