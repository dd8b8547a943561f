// The whole program on a pseudo-terminal of 80 x 25 with a data set of 799
// contacts: the time from its start to the first presented list, with a key
// typed ahead so that the title box ends at once (target: under 10 ms), and
// the CPU time and bytes written while the list waits (target: under 0.1% of
// one core, nothing written).
//
//   build-*/bench/list_program_costs [program] [runs] [idle seconds]
// The program defaults to ../vellamor beside this benchmark.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/key_list.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The last row of the first window: entry 15.
constexpr const char* kLastRowOfTheList = "Contact 10015";

void WriteDataSet(const fs::path& home) {
  vel::KeyList keys;
  for (int i = 2; i <= vel::kMaxNames; ++i) {
    char entry[40];
    std::snprintf(entry, sizeof entry, "%-20.20s%010d%3d", ("Contact " + std::to_string(10000 + i)).c_str(),
                  555000000 + i, i);
    std::copy(entry, entry + vel::kEntryWidth, keys.EntryData(i));
  }
  std::ofstream(home / "VELLAMOR.KEY", std::ios::binary) << vel::KeyFileImage(keys);
}

struct Running {
  pid_t pid = -1;
  int master = -1;
  std::string output;
};

// Starts the program on a new pseudo-terminal; typeAhead is written to it at
// once, before the program reads anything.
Running Start(const std::string& program, const fs::path& home, const std::string& typeAhead) {
  Running r;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  r.pid = forkpty(&r.master, nullptr, nullptr, &ws);
  if (r.pid < 0) std::exit(1);
  if (r.pid == 0) {
    setenv("VELLAMOR_HOME", home.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("TMUX");
    execl(program.c_str(), program.c_str(), "/NOTSR", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!typeAhead.empty() && write(r.master, typeAhead.data(), typeAhead.size()) < 0) std::exit(1);
  return r;
}

// Reads output until it holds text or waitMs pass; bytes read.
size_t ReadUntil(Running& r, const std::string& text, int waitMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  size_t got = 0;
  char buf[8192];
  while (text.empty() || r.output.find(text) == std::string::npos) {
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) break;
    pollfd p{r.master, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    const ssize_t n = read(r.master, buf, sizeof buf);
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  return got;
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

// The CPU time of a process in seconds: the scheduler's nanosecond count
// where the kernel keeps it, else user plus system time in clock ticks.
double CpuSeconds(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  double ns = -1;
  if (std::ifstream(proc + "/schedstat") >> ns) return ns / 1e9;
  std::ifstream in(proc + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  std::string field;
  for (size_t i = text.rfind(')') + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  // fields[0] is the state (field 3 of stat); utime is field 14, stime 15.
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string DefaultProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vellamor").string();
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
    Running r = Start(program, home, "x");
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

  Running r = Start(program, home, "x");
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
