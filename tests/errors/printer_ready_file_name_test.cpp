// The not-ready message for a report file names the file as the user typed
// it, not the whole path it was opened at: a path runs past the window.
#include <gtest/gtest.h>

#include "errors/printer_ready.h"
#include "platform/core/run_time_error.h"
#include "platform/core/scripted_io.h"
#include "ui/ui_state.h"

namespace vel {
namespace {

struct NeverReady : OutputChannel {
  void Write(std::string_view) override { RaiseError(kErrDiskFull, "disk full"); }
};

// Keeps the screen as it stands when the program first waits for an answer.
struct WaitScreenIo : ScriptedIo {
  TextScreen atWait;
  bool waited = false;

 protected:
  void Pump(int64_t waitMs, WaitKind kind) override {
    if (!waited && waitMs != 0) atWait = screen, waited = true;
    ScriptedIo::Pump(waitMs, kind);
  }
};

TEST(PrinterReadyFileName, MessageShowsTheFileNameInsideTheWindow) {
  WaitScreenIo io;
  Ui ui;
  ui.io = &io;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) io.screen.Put(r, c, '.', 0x07);
  io.Type(Key::Char(keys::kEsc));
  NeverReady output;
  EXPECT_EQ(PrinterReady(ui, output, "/home/someone/.local/share/vellamor/OUT.TXT"), kPrinterCancelled);
  ASSERT_TRUE(io.waited);
  EXPECT_NE(io.atWait.RowText(14).find("Printer (OUT.TXT) is not ready"), std::string::npos) << io.atWait.Dump();
  for (int row = 12; row <= 19; ++row)
    EXPECT_EQ(io.atWait.RowText(row).substr(60), std::string(20, '.')) << "row " << row << " past the window";
}

}  // namespace
}  // namespace vel
