// Bytes the terminal receives for one character typed into a field of the
// name details form. The form runs on the real terminal backend over a
// pseudo-terminal of 80 x 25; every key is written to the terminal side and
// the output counted until the program waits again. The target is one cell's
// worth plus the cursor movement.
//
//   build-*/bench/form_typing_bytes [keys per field]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "browse/name_details.h"
#include "platform/core/run_time_error.h"
#include "bench_support.h"
#include "platform/terminal/terminal_io.h"
#include "startup/app_contexts.h"
#include "store/configuration.h"
#include "store/data_set.h"

namespace {

using vel::bench::Drain;
using vel::bench::Send;

struct Figures {
  size_t first = 0;
  std::vector<size_t> rest;
};

// The first key types over the whole old value; the others write one cell.
Figures TypeInto(int master, int count) {
  Figures f;
  const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  f.first = Send(master, letters.substr(0, 1));
  for (int i = 1; i < count; ++i) f.rest.push_back(Send(master, letters.substr(static_cast<size_t>(i), 1)));
  return f;
}

void Report(const char* field, Figures f) {
  std::sort(f.rest.begin(), f.rest.end());
  const size_t median = f.rest.empty() ? 0 : f.rest[f.rest.size() / 2];
  std::printf("%-22s first key %4zu bytes; next %zu keys: median %zu bytes, min %zu, max %zu\n", field, f.first,
              f.rest.size(), median, f.rest.empty() ? 0 : f.rest.front(), f.rest.empty() ? 0 : f.rest.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int keysPerField = argc > 1 ? std::max(2, std::atoi(argv[1])) : 18;
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  const vel::bench::Pty pty = vel::bench::OpenPty();
  const int master = pty.master, slave = pty.slave;

  std::string tmpl = (std::filesystem::temp_directory_path() / "vel-bench-form-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  auto io = vel::OpenTerminalOn(slave, slave, "xterm-256color");
  vel::App app;
  app.ui.io = io.get();
  app.loop.configFileName = (dir / "VELLAMOR.CFG").string();
  vel::OpenDataSet(app.data, (dir / "VELLAMOR.DAT").string(), (dir / "VELLAMOR.KEY").string());
  vel::LoadConfiguration(app.config, app.loop.configFileName, app.ui);

  std::thread program([&] {
    try {
      vel::NameDetails(vel::BrowseOf(app), vel::EditMode::Add);
    } catch (const vel::TerminalGone&) {
    }
  });
  const size_t opening = Drain(master);
  const Figures first = TypeInto(master, std::min(keysPerField, 20));  // First Name: 20 wide
  Send(master, "\r");
  Send(master, "\r");
  const Figures last = TypeInto(master, std::min(keysPerField, 40));  // Last Name: 40 wide
  Send(master, "\x1b");
  program.join();
  io->ReleaseDisplay();
  Drain(master);

  std::printf("form_typing_bytes: bytes sent to the terminal (xterm-256color, UTF-8, 80x25)\n");
  std::printf("%-22s %zu bytes\n", "opening the form", opening);
  Report("First Name (20 wide)", first);
  Report("Last Name (40 wide)", last);
  vel::CloseDataSet(app.data);
  vel::CloseConfiguration(app.config);
  std::filesystem::remove_all(dir);
  close(slave);
  close(master);
  return 0;
}
