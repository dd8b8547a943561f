// The converter never waits in an open for a writer that never comes: a
// FIFO in the place of the key file is run-time error 75 at once, one in the
// place of the data file is no data set, and one in the place of the
// configuration is refused or not read. A child with an alarm turns a hang
// into a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert_fixture.h"

namespace vel {
namespace {

using test::TempDir;

TEST(ConverterUnusableFiles, NeverWaitsForAFifoAndAKeyFileFifoIs75) {
  for (const char* file : {"VELLAMOR.KEY", "VELLAMOR.DAT", "VELLAMOR.CFG"}) {
    for (const std::vector<std::string>& command : {std::vector<std::string>{"list"},
                                                    std::vector<std::string>{"export", "--format", "csv"}}) {
      TempDir home;
      if (std::string(file) != "VELLAMOR.DAT") test::WriteBytes(home / "VELLAMOR.DAT", "");
      ASSERT_EQ(mkfifo((home / file).c_str(), 0600), 0);
      const pid_t child = fork();
      if (child == 0) {
        alarm(10);
        const convert::Outcome out = test::RunIn(home, command);
        const bool keyFile = std::string(file) == "VELLAMOR.KEY";
        _exit(!keyFile || (out.status != 0 && test::AnyMessageHas(out, "run-time error 75")) ? 0 : 1);
      }
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << command[0] << " with " << file << " a FIFO: " << (WIFEXITED(status) ? "not error 75" : "it hung");
    }
  }
}

}  // namespace
}  // namespace vel
