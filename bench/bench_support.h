// What the whole-program and terminal benchmarks share: a pseudo-terminal of
// 80 x 25, reading what the program writes until it falls quiet, the program
// started on a pty of its own, its CPU time, and a full list of contacts.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/key_list.h"

namespace vel::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Pty {
  int master = -1;
  int slave = -1;
};

inline Pty OpenPty(int rows = 25, int columns = 80) {
  Pty p;
  p.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) std::exit(1);
  p.slave = open(ptsname(p.master), O_RDWR | O_NOCTTY);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(p.slave, TIOCSWINSZ, &ws);
  return p;
}

// Reads what the program writes until it has been quiet for quietMs: then it
// waits for the next key. The bytes read.
inline size_t Drain(int master, int quietMs = 60) {
  size_t total = 0;
  char buf[4096];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, quietMs) <= 0) return total;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return total;
    total += static_cast<size_t>(n);
  }
}

// Types bytes at the terminal; the bytes the program answers with.
inline size_t Send(int master, const std::string& bytes) {
  if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
  return Drain(master);
}

// 799 contacts, entries 2 to 800, in key order, with U.S. numbers.
inline void FillKeyList(KeyList& keys) {
  for (int i = 2; i <= kMaxNames; ++i) {
    char entry[40];
    std::snprintf(entry, sizeof entry, "%-20.20s%010d%3d", ("Contact " + std::to_string(10000 + i)).c_str(),
                  555000000 + i, i);
    std::copy(entry, entry + kEntryWidth, keys.EntryData(i));
  }
}

// The program, started on a pty of its own with a fresh VELLAMOR_HOME.
struct Running {
  pid_t pid = -1;
  int master = -1;
  std::string output;
  Clock::time_point started;
};

inline Running StartProgram(const std::string& program, const fs::path& home, const std::vector<std::string>& args,
                            const std::string& typeAhead = {}) {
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
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (!typeAhead.empty() && write(r.master, typeAhead.data(), typeAhead.size()) < 0) std::exit(1);
  return r;
}

// Reads output until it holds text (with text empty: for the whole time) or
// waitMs pass; the bytes read.
inline size_t ReadUntil(Running& r, const std::string& text, int waitMs) {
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

// The CPU time of a process in seconds: the scheduler's nanosecond count
// where the kernel keeps it, else user plus system time in clock ticks.
inline double CpuSeconds(pid_t pid) {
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

// The program beside the benchmarks: build-*/vellamor.
inline std::string DefaultProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vellamor").string();
}

}  // namespace vel::bench
