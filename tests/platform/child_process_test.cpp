// Running another program: what it is given (input, output, environment,
// no other descriptor, signals at their defaults), its status, and the kill
// of one that outlives its time.
#include "platform/core/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

namespace vel {
namespace {

// Sets the words alone; a test that needs a path or an environment fills it in afterwards.
ChildProgram Words(std::vector<std::string> words) {
  ChildProgram p;
  p.words = std::move(words);
  return p;
}

// The bits of one "SigXxx:" line of /proc/self/status as the child saw it.
unsigned long long SignalLine(const std::string& status, const std::string& name) {
  std::istringstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1), nullptr, 16);
  ADD_FAILURE() << name << " not in " << status;
  // All bits set, so that a check for zero bits fails too when the line was not found.
  return ~0ULL;
}

TEST(ChildProcess, RunsWithItsInputAndGivesBackOutputAndStatus) {
  // The last two arguments are the time allowed, -1 where the test sets none, and the most bytes
  // of output kept.
  ChildRun cat = RunChild(Words({"cat"}), "line one\nline two\n", -1, 1 << 16);
  EXPECT_TRUE(cat.started);
  EXPECT_EQ(cat.status, 0);
  EXPECT_EQ(cat.output, "line one\nline two\n");

  ChildRun failed = RunChild(Words({"sh", "-c", "echo gone >&2; exit 3"}), {}, -1, 1 << 16);
  EXPECT_EQ(failed.status, 3);
  EXPECT_EQ(failed.output, "") << "standard error goes nowhere";

  ChildRun capped = RunChild(Words({"printf", "0123456789"}), {}, -1, 4);
  EXPECT_EQ(capped.output, "0123");

  // started tells a program that could not be run from one that ran and failed, like the exit 3
  // above.
  EXPECT_FALSE(RunChild(Words({"no-such-program-anywhere"}), {}, -1, 16).started);
  EXPECT_EQ(StartChild(Words({})), -1);
}

TEST(ChildProcess, GetsTheEnvironmentGivenAndNoOtherDescriptor) {
  const std::vector<std::string> env = {"ONLY=this", "LC_ALL=C"};
  ChildProgram p = Words({"env"});
  // The environment given holds no PATH, so the program is named by its full path.
  p.path = "/usr/bin/env";
  p.environment = &env;
  EXPECT_EQ(RunChild(p, {}, -1, 1 << 16).output, "ONLY=this\nLC_ALL=C\n");

  const int open = ::open("/dev/null", O_RDONLY);  // not close-on-exec
  // Numbers 0 to 2 are the standard streams, which the child has in its own right and which would
  // prove nothing.
  ASSERT_GE(open, 3);
  const std::string fd = "/proc/self/fd/" + std::to_string(open);
  EXPECT_EQ(RunChild(Words({"test", "-e", fd}), {}, -1, 16).status, 1) << "the descriptor reached the child";
  ::close(open);
}

TEST(ChildProcess, StartsWithSignalsAsANewProgramExpects) {
  sigset_t usr1, before;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // Blocked and ignored signals are both inherited through exec, so they must be in force here
  // while the child is started.
  pthread_sigmask(SIG_BLOCK, &usr1, &before);
  struct sigaction ignore {}, pipeBefore {}, hupBefore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &pipeBefore);
  sigaction(SIGHUP, &ignore, &hupBefore);
  const ChildRun run = RunChild(Words({"grep", "^Sig", "/proc/self/status"}), {}, -1, 1 << 16);
  sigaction(SIGPIPE, &pipeBefore, nullptr);
  sigaction(SIGHUP, &hupBefore, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(SignalLine(run.output, "SigBlk"), 0u);
  // Signal n has bit n - 1 in these masks: SIGHUP, 1, is bit 0 and SIGPIPE, 13, is bit 12.
  const unsigned long long pipeAndHup = (1ULL << (SIGPIPE - 1)) | (1ULL << (SIGHUP - 1));
  EXPECT_EQ(SignalLine(run.output, "SigIgn") & pipeAndHup, 0u);
}

TEST(ChildProcess, OneThatOutlivesItsTimeIsKilledAndReaped) {
  const auto start = std::chrono::steady_clock::now();
  // The child is given 200 milliseconds of its 60 seconds. The status -1 with started true marks a
  // run that was cut off.
  const ChildRun run = RunChild(Words({"sleep", "60"}), {}, 200, 16);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.status, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "it was not killed";

  // An output closed early does not end the wait: the child's end does.
  const ChildRun late = RunChild(Words({"sh", "-c", "exec >&-; sleep 0.3; exit 4"}), {}, 10000, 16);
  EXPECT_EQ(late.status, 4);

  const pid_t pid = StartChild(Words({"sleep", "60"}));
  // Going on with -1 would make the waitpid below ask about any child of this process.
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitForChild(pid, 0), -1);
  int status = 0;
  // With WNOHANG, 0 would mean that the child still runs, and its pid that it had ended but was
  // not yet collected.
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1) << "reaped";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace vel
