// The whole program on a pseudo-terminal of 80x25: the time from its start
// to the first presented frame (the title box), and the CPU time used and
// the bytes written while the title box waits its 5 seconds (target: under
// 1% of one core, nothing written after the box is drawn).
//
//   build-*/bench/terminal_title_wait [program] [runs]
// The program defaults to ../vellamor beside this benchmark.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using namespace vel::bench;

constexpr const char* kTitleDrawn = "v:5.0a";
constexpr int kIdleMs = 4000;  // measured inside the box's 5-second wait

void Stop(Running& r) {
  kill(r.pid, SIGTERM);
  int status = 0;
  waitpid(r.pid, &status, 0);
  close(r.master);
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
    Running r = StartProgram(program, home, {});
    ReadUntil(r, kTitleDrawn, 5000);
    toFirstFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r.started).count());
    if (i == 0) {
      ReadUntil(r, "", 50);  // the rest of the frame
      const double before = CpuSeconds(r.pid);
      idleBytes = ReadUntil(r, "", kIdleMs);
      idleCpuPercent = 100.0 * (CpuSeconds(r.pid) - before) / (kIdleMs / 1000.0);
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
