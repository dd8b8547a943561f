// The spooler's hand-over in the whole program: a job the spooler refuses
// after lpstat said it accepts shows the not-ready message instead of ending
// the program; Retry hands the same report over again, Cancel goes back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "store/fault_scenarios.h"
#include "support/monkey_run.h"
#include "support/seeing_io.h"

namespace vel::test {
namespace {

// lpstat: "office" accepts; lp refuses its first job (exit 1) and keeps the
// next ones, unless told to refuse them all.
struct RefusingSpooler {
  MonkeyDir dir;
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::string bin = dir.Home() + "bin/";
  explicit RefusingSpooler(bool always) {
    ::mkdir(bin.c_str(), 0700);
    Script("lpstat", "[ \"$1\" = -a ] && echo \"office accepting requests since Mon\"\n");
    const std::string refusedOnce = bin + "refused";
    Script("lp", always ? std::string("cat >/dev/null; exit 1\n")
                        : "if [ ! -f " + refusedOnce + " ]; then touch " + refusedOnce +
                              "; cat >/dev/null; exit 1; fi\ncat > " + bin + "job\n");
    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    ::setenv("VELLAMOR_LPT2", "lp:office", 1);
  }
  ~RefusingSpooler() {
    ::setenv("PATH", oldPath.c_str(), 1);
    ::unsetenv("VELLAMOR_LPT2");
  }
  void Script(const std::string& name, const std::string& body) {
    std::ofstream(bin + name) << "#!/bin/sh\n" << body;
    ::chmod((bin + name).c_str(), 0755);
  }
};

struct Printed {
  int status = -1;
  bool notReadyShown = false;
  std::string screen;
};

// The standard report of all contacts to LPT2, then answer at the not-ready
// message, then leave.
Printed PrintToSpooler(const std::string& home, const Typed& answer) {
  PrepareProgramDir(home);
  auto io = std::make_unique<SeeingIo>();
  io->looked = "Printer (LPT2:) is not ready";
  auto app = std::make_unique<App>();
  app->ui.io = io.get();
  io->Type(Key::Char(' '));
  for (Key k : Keys({kF10, "p", "S", "A", "2", answer})) io->Type(k);
  for (int i = 0; i < 8; ++i) io->Type(kEsc);
  Environment env;
  env.variables["VELLAMOR_HOME"] = home;
  Printed p;
  p.status = RunStartUp(*app, "/NOTSR", env);
  p.screen = io->screen.Dump();
  p.notReadyShown = io->seen;
  return p;
}

TEST(SpoolerHandOver, ARefusedJobShowsNotReadyAndRetryHandsItOverAgain) {
  // The job as a spooler that takes it at once gets it.
  std::string whole;
  {
    RefusingSpooler accepting(false);
    WriteBytes(accepting.bin + "refused", "");
    const Printed p = PrintToSpooler(accepting.dir.Home(), "");
    EXPECT_FALSE(p.notReadyShown);
    whole = ReadBytes(accepting.bin + "job");
    ASSERT_GT(whole.size(), 100u) << "no job";
  }
  RefusingSpooler spooler(false);
  const Printed p = PrintToSpooler(spooler.dir.Home(), kEnter);
  EXPECT_TRUE(p.notReadyShown) << "the refused job did not show the not-ready message\n" << p.screen;
  EXPECT_EQ(p.status, 0) << p.screen;
  EXPECT_EQ(ReadBytes(spooler.bin + "job"), whole) << "Retry did not hand the same report over";
}

TEST(SpoolerHandOver, CancelGoesBackAndTheProgramGoesOn) {
  RefusingSpooler spooler(true);
  const Printed p = PrintToSpooler(spooler.dir.Home(), kEsc);
  EXPECT_TRUE(p.notReadyShown);
  EXPECT_EQ(p.status, 0) << "a refused job ended the program\n" << p.screen;
  EXPECT_EQ(p.screen.find("Error#"), std::string::npos) << p.screen;
}

}  // namespace
}  // namespace vel::test
