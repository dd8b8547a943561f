// Bytes the terminal receives for one Down and for one PgDn in a list of 799
// contacts. The list screen runs on the real terminal backend over a
// pseudo-terminal of 80 x 25; every key is written to the terminal side and
// the output counted until the program waits again. Targets: no more than the
// changed rows need, under 200 bytes for a Down. A Down that moves the
// highlight changes two rows; one on the last row scrolls, and every row then
// shows another entry.
//
//   build-*/bench/list_terminal_bytes [keys of each kind]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "browse/list_screen.h"
#include "platform/core/run_time_error.h"
#include "bench_support.h"
#include "platform/terminal/terminal_io.h"
#include "startup/app_contexts.h"

namespace {

using vel::bench::Drain;
using vel::bench::Send;

void Report(const char* what, std::vector<size_t> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-34s median %4zu bytes, min %4zu, max %4zu over %zu keys\n", what, v[v.size() / 2], v.front(),
              v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(3, std::atoi(argv[1])) : 25;
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  const vel::bench::Pty pty = vel::bench::OpenPty();
  const int master = pty.master, slave = pty.slave;

  auto io = vel::OpenTerminalOn(slave, slave, "xterm-256color");
  vel::App app;
  app.ui.io = io.get();
  app.ui.mouseButtons = static_cast<int16_t>(io->MouseButtonsAvailable());
  app.data.dataFileName = "VELLAMOR.DAT";
  app.config.record.bytes[vel::cfg::kPhoneFormat] = 'Y';
  app.config.record.bytes[vel::cfg::kShowSpeedIndex] = 'Y';
  vel::bench::FillKeyList(app.data.keys);

  std::thread program([&] {
    try {
      while (vel::ListScreen(vel::BrowseOf(app)).action != vel::ListAction::Leave) {
      }
    } catch (const vel::TerminalGone&) {
    }
  });
  const size_t opening = Drain(master);
  std::vector<size_t> move, scroll, page;
  for (int i = 0; i < count; ++i) {  // the highlight moves down the window, from row 1 to row 14
    if (i % 13 == 0) Send(master, "\x1bOH");  // Home: back to row 1
    move.push_back(Send(master, "\x1bOB"));
  }
  Send(master, "\x1bOF");  // End: the last row, where Down scrolls by one
  for (int i = 0; i < count; ++i) scroll.push_back(Send(master, "\x1bOB"));
  for (int i = 0; i < count; ++i) page.push_back(Send(master, "\x1b[6~"));
  const int offsetReached = app.list.rememberedOffset;
  Send(master, "\x1b");
  program.join();
  io->ReleaseDisplay();
  Drain(master);

  std::printf("list_terminal_bytes: bytes sent to the terminal (xterm-256color, UTF-8, 80x25, 799 contacts)\n");
  std::printf("%-34s %zu bytes\n", "opening the list", opening);
  Report("Down, the highlight moves", move);
  Report("Down on the last row (scrolls 1)", scroll);
  Report("PgDn on the last row (scrolls 13)", page);
  std::printf("%-34s %d (%d when every key took effect)\n", "offset reached", offsetReached,
              1 + count + 13 * count);
  close(slave);
  close(master);
  return 0;
}
