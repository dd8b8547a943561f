// A printer that takes nothing (/dev/full: every write is "disk full") is a
// failure the program handles itself: the not-ready message, Esc cancels
// the report, the program goes on and ends normally, nothing stored changes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "store/fault_scenarios.h"
#include "support/monkey_run.h"
#include "support/seeing_io.h"

namespace vel::test {
namespace {

TEST(PrinterFault, FullPrinterShowsNotReadyAndCancelKeepsEverything) {
  MonkeyDir dir;
  PrepareProgramDir(dir.Home());
  const DirSnapshot before = Snapshot(dir.Home());
  setenv("VELLAMOR_LPT1", "/dev/full", 1);
  auto io = std::make_unique<SeeingIo>();
  io->looked = "Printer (LPT1:) is not ready";
  auto app = std::make_unique<App>();
  app->ui.io = io.get();
  io->Type(Key::Char(' '));
  for (Key k : Keys({kF10, "p", "S", "A", "1"})) io->Type(k);
  for (int i = 0; i < 8; ++i) io->Type(Key::Char(keys::kEsc));  // cancel, then leave
  Environment env;
  env.variables["VELLAMOR_HOME"] = dir.Home();
  const int status = RunStartUp(*app, "/NOTSR", env);
  unsetenv("VELLAMOR_LPT1");
  EXPECT_TRUE(io->seen) << "no not-ready message";
  EXPECT_EQ(status, 0) << io->screen.Dump();
  EXPECT_TRUE(Snapshot(dir.Home()) == before) << "a stored file changed";
}

}  // namespace
}  // namespace vel::test
