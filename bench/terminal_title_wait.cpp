// The whole program on a pseudo-terminal of 80x25: the time from its start
// to the first presented frame (the title box), and the CPU time used and
// the bytes written while the title box waits its 5 seconds (target: under
// 1% of one core, nothing written after the box is drawn).
//
//   build-*/bench/terminal_title_wait [program] [runs]
// The program defaults to ../vellamor beside this benchmark.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitleDrawn = "v:5.0a";
constexpr int kIdleMs = 4000;  // measured inside the box's 5-second wait

struct Running {
  pid_t pid = -1;
  int master = -1;
  std::string output;
  Clock::time_point started;
};

Running Start(const std::string& program, const fs::path& home) {
  Running r;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  r.started = Clock::now();
  r.pid = forkpty(&r.master, nullptr, nullptr, &ws);
  if (r.pid < 0) std::exit(1);
  if (r.pid == 0) {
    setenv("VELLAMOR_HOME", home.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("TMUX");
    unsetenv("NO_COLOR");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return r;
}

// Reads until the output holds text (or, with text empty, for the whole
// time); the bytes read.
size_t ReadFor(Running& r, const std::string& text, int waitMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  size_t got = 0;
  char buf[8192];
  while (text.empty() || r.output.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{r.master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(r.master, buf, sizeof buf);
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  return got;
}

// Time the process has run on a CPU so far, in nanoseconds.
double CpuNs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  stat >> ns;
  return ns;
}

void Stop(Running& r) {
  kill(r.pid, SIGTERM);
  int status = 0;
  waitpid(r.pid, &status, 0);
  close(r.master);
}

std::string DefaultProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vellamor").string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : DefaultProgram();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  if (!fs::exists(program)) {
    std::fprintf(stderr, "no program at %s\n", program.c_str());
    return 1;
  }
  const fs::path home = fs::temp_directory_path() / ("vel_bench_title_" + std::to_string(getpid()));
  fs::create_directories(home);

  std::vector<double> toFirstFrame;
  size_t idleBytes = 0;
  double idleCpuPercent = 0;
  for (int i = 0; i < runs; ++i) {
    Running r = Start(program, home);
    ReadFor(r, kTitleDrawn, 5000);
    toFirstFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r.started).count());
    if (i == 0) {
      ReadFor(r, "", 50);  // the rest of the frame
      const double before = CpuNs(r.pid);
      idleBytes = ReadFor(r, "", kIdleMs);
      idleCpuPercent = 100.0 * (CpuNs(r.pid) - before) / (kIdleMs * 1e6);
    }
    Stop(r);
  }
  fs::remove_all(home);
  std::sort(toFirstFrame.begin(), toFirstFrame.end());
  std::printf("start to the first presented frame (title box): median %.2f ms, min %.2f, max %.2f (%d runs)\n",
              toFirstFrame[toFirstFrame.size() / 2], toFirstFrame.front(), toFirstFrame.back(), runs);
  std::printf("while the title box waits (%.1f s measured): CPU %.4f%% of one core (target < 1%%), "
              "%zu bytes written (target 0)\n",
              kIdleMs / 1000.0, idleCpuPercent, idleBytes);
  return 0;
}
