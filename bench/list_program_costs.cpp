// The whole program on a pseudo-terminal of 80 x 25 with a data set of 799
// contacts: the time from its start to the first presented list, with a key
// typed ahead so that the title box ends at once (target: under 10 ms), and
// the CPU time and bytes written while the list waits (target: under 0.1% of
// one core, nothing written).
//
//   build-*/bench/list_program_costs [program] [runs] [idle seconds]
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

// The last row of the first window: entry 15.
constexpr const char* kLastRowOfTheList = "Contact 10015";

void WriteDataSet(const fs::path& home) {
  vel::KeyList keys;
  FillKeyList(keys);
  std::ofstream(home / "VELLAMOR.KEY", std::ios::binary) << vel::KeyFileImage(keys);
}

void Stop(Running& r) {
  if (write(r.master, "\x1b", 1) < 0) kill(r.pid, SIGTERM);
  ReadUntil(r, "", 300);
  int status = 0;
  if (waitpid(r.pid, &status, WNOHANG) == 0) {
    kill(r.pid, SIGTERM);
    waitpid(r.pid, &status, 0);
  }
  close(r.master);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 && *argv[1] ? argv[1] : DefaultProgram();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
  const int idleSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  if (!fs::exists(program)) {
    std::fprintf(stderr, "no program at %s\n", program.c_str());
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "vel-bench-list-XXXXXX").string();
  const fs::path home = mkdtemp(tmpl.data());
  WriteDataSet(home);

  std::vector<double> startMs;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    Running r = StartProgram(program, home, {"/NOTSR"}, "x");
    ReadUntil(r, kLastRowOfTheList, 10000);
    const auto t1 = Clock::now();
    if (r.output.find(kLastRowOfTheList) == std::string::npos) {
      std::fprintf(stderr, "the list never showed\n");
      return 1;
    }
    startMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    Stop(r);
  }
  std::sort(startMs.begin(), startMs.end());

  Running r = StartProgram(program, home, {"/NOTSR"}, "x");
  ReadUntil(r, kLastRowOfTheList, 10000);
  ReadUntil(r, "", 300);  // whatever follows the first drawing
  const double cpu0 = CpuSeconds(r.pid);
  const size_t idleBytes = ReadUntil(r, "", idleSeconds * 1000);
  const double cpu1 = CpuSeconds(r.pid);
  Stop(r);
  fs::remove_all(home);

  std::printf("list_program_costs: %s, xterm-256color, UTF-8, 80x25, 799 contacts\n", program.c_str());
  std::printf("start to the first presented list, key typed ahead: median %.2f ms, min %.2f, max %.2f over %d runs\n",
              startMs[startMs.size() / 2], startMs.front(), startMs.back(), runs);
  std::printf("waiting %d s on the list: CPU %.4f s (%.4f%% of one core), %zu bytes written\n", idleSeconds,
              cpu1 - cpu0, 100.0 * (cpu1 - cpu0) / idleSeconds, idleBytes);
  return 0;
}
