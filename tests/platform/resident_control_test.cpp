// The resident copy's control-mode connection to tmux, against a stand-in
// tmux: answers taken from their blocks past notifications and lines that
// only look like a block's end, failures, and a connection that breaks.
#include "platform/resident/resident_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace vel::resident {
namespace {

// In control mode (-C among its words) it answers each line in a block of
// its own that repeats the line, with a notification before and a line
// that is almost the block's end inside; a line with "fail" in it gets
// "%error". Started for one command (RunTmux), it prints "one-off".
constexpr const char* kStandIn = R"(#!/bin/sh
case " $* " in
  *" -C "*) ;;
  *) echo one-off; exit 0 ;;
esac
[ -n "$BREAK" ] && exit 0
echo '%begin 1 1 0'
echo '%end 1 1 0'
n=10
while IFS= read -r line; do
  n=$((n + 1))
  echo "%window-renamed @0 x"
  echo "%begin 5 $n 1"
  case $line in
    *fail*) echo "parse error"; echo "%error 5 $n 1" ;;
    *) echo "$line"; echo "%end 5 $n 0"; echo "%end 5 $n 1" ;;
  esac
done
)";

struct StandIn {
  test::TempDir dir{"vel-control"};
  TmuxServer server;
  StandIn() {
    const std::string path = dir / "tmux";
    std::ofstream(path) << kStandIn;
    chmod(path.c_str(), 0755);
    server.socketPath = dir / "socket";
    server.program = path;
  }
};

TEST(TmuxControl, AnswersComeFromTheirBlocksInOrder) {
  StandIn tmux;
  TmuxControl control(tmux.server);
  const TmuxResult r = control.Run({"display-message", "-p", "a \"b\" $HOME #{x}", ";", "list-panes"}, "%1");
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(r.output,
            "\"display-message\" \"-p\" \"a \\\"b\\\" \\$HOME #{x}\"\n%end 5 11 0\n"
            "\"list-panes\"\n%end 5 12 0\n")
      << "each word quoted; notifications dropped; a line like an end kept";
  EXPECT_GE(control.Fd(), 0) << "the connection stays";
  const TmuxResult again = control.Run({"capture-pane", "-p"}, "%1");
  EXPECT_EQ(again.output, "\"capture-pane\" \"-p\"\n%end 5 13 0\n") << "the same connection, the next number";
  EXPECT_FALSE(control.Run({"fail-me"}, "%1").ran);
}

TEST(TmuxControl, ABrokenConnectionFallsBackToATmuxForTheQuestion) {
  StandIn tmux;
  setenv("BREAK", "1", 1);
  TmuxControl control(tmux.server);
  const TmuxResult r = control.Run({"display-message", "-p", "x"}, "%1");
  unsetenv("BREAK");
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(r.output, "one-off\n");
  EXPECT_LT(control.Fd(), 0) << "closed, to be opened again next time";
  EXPECT_EQ(control.Run({"list-panes"}, "%1").output, "\"list-panes\"\n%end 5 11 0\n") << "opened again";
}

TEST(TmuxControl, ALineOfTmuxsLanguage) {
  EXPECT_EQ(ControlLine({"display-message", "-p", "two\nlines"}), "\"display-message\" \"-p\" \"two\\nlines\"\n");
}

}  // namespace
}  // namespace vel::resident
