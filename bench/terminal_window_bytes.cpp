// Bytes the terminal backend sends to draw one window over a full screen and
// to restore the screen under it, per terminal type, and the time one
// presentation takes (median). The backend runs on a pseudo-terminal opened
// here; what it writes is read from the other side.
//
//   build-*/bench/terminal_window_bytes [repetitions]
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/terminal_io.h"
#include "ui/screen_toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

// The two ends of one pseudo-terminal: the backend writes to terminal, the benchmark reads from
// master. The 25 by 80 size is given as the pair is opened, so it holds before a backend can ask
// for it.
struct Pty {
  int master = -1, terminal = -1;
  Pty() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master, &terminal, nullptr, nullptr, &ws) != 0) std::exit(1);
  }
  ~Pty() {
    close(terminal);
    close(master);
  }
  // Bytes sent since the last call.
  size_t Drain() {
    size_t n = 0;
    pollfd p{master, POLLIN, 0};
    char buf[16384];
    // Bytes belong to one batch until 20 ms pass with nothing to read, so a call normally ends
    // with that wait. With three calls in a repetition, 200 repetitions wait about 12 s for one
    // terminal type.
    while (poll(&p, 1, 20) > 0) {
      const ssize_t got = read(master, buf, sizeof buf);
      if (got <= 0) break;
      n += static_cast<size_t>(got);
    }
    return n;
  }
};

// A full screen under the window, as the list screen leaves it.
void DrawBackground(vel::Ui& ui) {
  for (int r = 1; r <= 25; ++r) {
    // Colours differ between neighbouring rows: row 6 is drawn with 7 and 1, row 7 with 1 and 0.
    vel::Color(ui, (r % 7) + 1, r % 2 ? 0 : 1);
    char line[81];
    std::snprintf(line, sizeof line, "%-80.80s",
                  ("Row " + std::to_string(r) + " Contact name, 555-0100, street and city").c_str());
    vel::PrintAt(ui, r, 1, line);
  }
}

void DrawDialog(vel::Ui& ui) {
  vel::Color(ui, 15, 1);
  // Rows 8 to 16 and columns 20 to 60, both ends included: the 41x9 window that main names in its
  // heading.
  vel::DrawWindow(ui, 8, 20, 16, 60, " Delete contact ");
  vel::Color(ui, 14, 1);
  vel::PrintAt(ui, 10, 23, "Delete this name and address?");
  vel::PrintAt(ui, 12, 23, "Contact 10042");
  vel::Color(ui, 11, 1);
  vel::PrintAt(ui, 14, 23, "<Y>es   <N>o   <Esc>");
}

struct Figures {
  size_t firstFrame = 0, background = 0, window = 0, restore = 0, unchanged = 0;
  double medianPresentUs = 0;
};

Figures Measure(const char* type, int repetitions) {
  // Declared before io and so destroyed after it: both ends stay open until the backend is gone.
  Pty pty;
  auto io = vel::OpenTerminalOn(pty.terminal, pty.terminal, type);
  vel::Ui ui;
  ui.io = io.get();
  ui.mouseButtons = 3;
  Figures f;
  io->Present();
  f.firstFrame = pty.Drain();
  DrawBackground(ui);
  io->Present();
  f.background = pty.Drain();
  std::vector<double> us;
  for (int i = 0; i < repetitions; ++i) {
    const vel::ScreenCopy under = vel::SaveScreen(ui);
    DrawDialog(ui);
    auto t0 = Clock::now();
    io->Present();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    // Drained after each presentation, so that the count belongs to that one alone, and outside
    // the timed part, so that the 20 ms wait stays out of the times.
    const size_t window = pty.Drain();
    vel::RestoreScreen(ui, under);
    t0 = Clock::now();
    io->Present();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    const size_t restore = pty.Drain();
    io->Present();
    const size_t unchanged = pty.Drain();
    // The byte counts come from the first repetition; the later ones only add times.
    if (i == 0) {
      f.window = window;
      f.restore = restore;
      f.unchanged = unchanged;
    }
  }
  std::sort(us.begin(), us.end());
  // Window and restore times share one list: 200 repetitions give 400 times, and the figure is the
  // one at index 200 after sorting. The unchanged presentation is not timed.
  f.medianPresentUs = us[us.size() / 2];
  io->ReleaseDisplay();
  pty.Drain();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // An argument that is no number gives 0 and is raised to 1, so the list of times is not empty
  // when the median is taken.
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  // Set before the first backend opens, so that the caller's locale and NO_COLOR do not alter the
  // figures.
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  std::printf("Bytes sent to an 80x25 terminal (a 41x9 window over a full screen of text)\n");
  std::printf("%-16s %11s %11s %8s %8s %10s %18s\n", "terminal", "first frame", "full screen", "window",
              "restore", "unchanged", "median present us");
  for (const char* type : {"xterm-256color", "tmux-256color", "screen", "linux"}) {
    const Figures f = Measure(type, repetitions);
    std::printf("%-16s %11zu %11zu %8zu %8zu %10zu %18.1f\n", type, f.firstFrame, f.background, f.window,
                f.restore, f.unchanged, f.medianPresentUs);
  }
  std::printf("(a window costs no more than one screen of output: compare with \"full screen\")\n");
  return 0;
}
