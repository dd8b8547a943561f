// SIGTERM, SIGHUP and SIGINT always put the terminal back, whether the
// program is waiting for input or busy, and end it as the signal would.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/terminal/terminal_io.h"
#include "pty_pair.h"

namespace vel {
namespace {

using test::PtyPair;

enum class Doing { WaitingForInput, Busy };

// The program in a child process on the pty: it draws, says so on the pipe,
// then waits for a key or computes without ever polling.
pid_t StartProgram(PtyPair& pty, Doing doing, int readyPipe) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  auto io = OpenTerminalOn(pty.terminal, pty.terminal, "xterm-256color");
  io->screen.Put(1, 1, 'V', 0x1F);
  io->Present();
  [[maybe_unused]] ssize_t n = write(readyPipe, "r", 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  if (doing == Doing::WaitingForInput) io->WaitForKey(10000);
  volatile unsigned long spin = 0;
  while (std::chrono::steady_clock::now() < end) spin = spin + 1;
  _exit(0);
}

// The child's status, or -1 when it has not ended within the time.
int WaitForEnd(pid_t pid, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(TerminalSignals, EveryEndingSignalPutsTheTerminalBack) {
  setenv("LC_ALL", "C.UTF-8", 1);
  struct Case {
    const char* what;
    Doing doing;
    int sig;
    int times;
  } cases[] = {
      {"SIGTERM while waiting for input", Doing::WaitingForInput, SIGTERM, 1},
      {"SIGHUP while waiting for input", Doing::WaitingForInput, SIGHUP, 1},
      {"SIGINT while waiting for input", Doing::WaitingForInput, SIGINT, 1},
      {"SIGTERM while busy: restored when the grace period is over", Doing::Busy, SIGTERM, 1},
      {"SIGTERM twice while busy: restored at the second", Doing::Busy, SIGTERM, 2},
  };
  for (const Case& c : cases) {
    PtyPair pty(25, 80);
    ASSERT_TRUE(pty.ok());
    const termios before = pty.Modes();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = StartProgram(pty, c.doing, ready[1]);
    char r = 0;
    ASSERT_EQ(read(ready[0], &r, 1), 1) << c.what;
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(pty.Drain().find("\x1b[?1049h") != std::string::npos) << c.what;
    for (int i = 0; i < c.times; ++i) {
      kill(pid, c.sig);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const int status = WaitForEnd(pid, std::chrono::seconds(5));
    ASSERT_NE(status, -1) << c.what << ": the program did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.what << ": status " << status;
    const std::string out = pty.Drain();
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << c.what << ": alternate screen not left";
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << c.what << ": cursor not shown";
    const termios after = pty.Modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.what << ": terminal modes not restored";
    EXPECT_EQ(after.c_iflag, before.c_iflag) << c.what;
  }
}

}  // namespace
}  // namespace vel
