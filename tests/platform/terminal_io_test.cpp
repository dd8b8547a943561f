// The terminal backend on a pseudo-terminal: what it sends, when, and what it
// makes of what the terminal sends back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>
#include <vector>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/core/run_time_error.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/internal/terminal_painter.h"
#include "pty_pair.h"

namespace vel {
namespace {

using test::PtyPair;

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Whether any SGR sequence sent ("ESC [ a;b;c m") carries the parameter.
bool HasSgr(const std::string& out, const std::string& param) {
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), sgr); it != std::sregex_iterator(); ++it) {
    const std::string list = ";" + (*it)[1].str() + ";";
    if (list.find(";" + param + ";") != std::string::npos) return true;
  }
  return false;
}

void PutText(TextScreen& s, int row, int column, const std::string& cp437, uint8_t attr = 7) {
  for (size_t i = 0; i < cp437.size(); ++i)
    s.Put(row, column + static_cast<int>(i), static_cast<uint8_t>(cp437[i]), attr);
}

class TerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
  }
  std::unique_ptr<Io> Open(PtyPair& pty, const char* type = "xterm-256color") {
    return OpenTerminalOn(pty.terminal, pty.terminal, type);
  }
  // The first frame, with its bytes read away.
  std::unique_ptr<Io> OpenShowing(PtyPair& pty, const char* type = "xterm-256color") {
    auto io = Open(pty, type);
    io->Present();
    pty.Drain();
    return io;
  }
};

TEST_F(TerminalOnPty, BeforeTheFirstFrameOutputIsOrdinaryTextOnTheUsersScreen) {
  PtyPair pty(25, 80);
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  auto io = Open(pty);
  io->WriteNormal("Usage \xCD\xCD\x10 ok\n");
  EXPECT_EQ(pty.Drain(), "Usage \u2550\u2550\u25ba ok\r\n");  // code page 437 as UTF-8
  EXPECT_EQ(pty.Modes().c_lflag, before.c_lflag) << "the terminal modes were touched";
  io->ReadKey();
  io->DropPendingInput(true);
  EXPECT_EQ(pty.Drain(), "") << "nothing may reach the terminal before the first frame";
}

TEST_F(TerminalOnPty, FirstFrameEntersTheAlternateScreenAndAnIdleProgramWritesNothing) {
  PtyPair pty(25, 80);
  auto io = Open(pty);
  PutText(io->screen, 1, 1, "Vellamor");
  io->Present();
  const std::string first = pty.Drain();
  EXPECT_TRUE(Contains(first, "\x1b[?1049h"));
  EXPECT_TRUE(Contains(first, "Vellamor"));
  EXPECT_FALSE(pty.Modes().c_lflag & ICANON);

  io->Present();
  EXPECT_EQ(pty.Drain(), "") << "an unchanged screen is not sent again";

  // A screen that waits for nothing but a key sleeps until the key comes:
  // it does not wake before, however long that is.
  using Clock = std::chrono::steady_clock;
  constexpr auto kTypedAfter = std::chrono::milliseconds(300);
  int polls = 0;
  const auto start = Clock::now();
  std::thread typist([&] {
    std::this_thread::sleep_for(kTypedAfter);
    pty.Type("k");
  });
  Key got;
  for (; got.IsNone() && polls < 1000; ++polls) got = io->ReadKey();
  typist.join();
  EXPECT_EQ(got, Key::Char('k'));
  EXPECT_GE(Clock::now() - start, kTypedAfter);
  EXPECT_LE(polls, 3) << "an idle poll loop woke before its key came";
  EXPECT_EQ(pty.Drain(), "");

  // A loop that keeps time itself (it reads the clock) is woken in slices,
  // so that it ends on time, and still does not spin.
  polls = 0;
  const int64_t until = io->NowMs() + 300;
  while (io->NowMs() < until) {
    EXPECT_TRUE(io->ReadKey().IsNone());
    ++polls;
  }
  // It ends within a slice of its end; the bound leaves room for a loaded
  // machine's scheduling, and still catches a loop that sleeps much longer
  // than a slice (or until a key, which never comes here).
  EXPECT_LE(io->NowMs() - until, Io::kIdleSliceMs * 5) << "a timed loop ended late";
  EXPECT_LE(polls, 12) << "a timed poll loop must sleep, not spin";
  EXPECT_EQ(pty.Drain(), "");
}

// The first frame is the screen as it stands when the program first waits
// on it: a key typed ahead ends the wait before anything is drawn, and a
// wait with nothing typed shows the screen while it waits.
TEST_F(TerminalOnPty, AKeyTypedAheadEndsTheFirstWaitBeforeAnyFrameIsSent) {
  {
    PtyPair pty(25, 80);
    auto io = Open(pty);
    PutText(io->screen, 7, 17, "TitleBox");
    pty.Type("x");
    EXPECT_TRUE(io->WaitForKey(5000));
    const std::string before = pty.Drain();
    EXPECT_FALSE(Contains(before, "TitleBox")) << "a frame replaced before any wait was sent";
    EXPECT_FALSE(Contains(before, "\x1b[2J")) << "curses sent a blank screen of its own before the first frame";
    EXPECT_EQ(io->ReadKey(), Key::Char('x'));
    PutText(io->screen, 7, 17, "TheList.");
    io->Present();
    EXPECT_TRUE(Contains(pty.Drain(), "TheList.")) << "the first frame was not sent whole";
  }
  {
    PtyPair pty(25, 80);
    auto io = Open(pty);
    PutText(io->screen, 7, 17, "TitleBox");
    EXPECT_FALSE(io->WaitForKey(50));
    EXPECT_TRUE(Contains(pty.Drain(), "TitleBox")) << "the screen was not shown while the program waited";
  }
  {
    PtyPair pty(20, 60);  // too small: only Esc counts, a key typed ahead too
    auto io = Open(pty);
    pty.Type("x");
    EXPECT_FALSE(io->WaitForKey(100));
    EXPECT_TRUE(Contains(pty.Drain(), std::string(kTooSmallMessage.substr(0, 40))));
  }
}

TEST_F(TerminalOnPty, OnlyTheChangedCellIsSent) {
  PtyPair pty(25, 80);
  auto io = OpenShowing(pty);
  io->screen.Put(12, 40, 'Q', 0x1E);
  io->Present();
  const std::string out = pty.Drain();
  EXPECT_TRUE(Contains(out, "Q"));
  EXPECT_LT(out.size(), 64u) << out;
}

TEST_F(TerminalOnPty, ScreenBytesNeverReachTheTerminalAsControlCharacters) {
  PtyPair pty(25, 80);
  auto io = Open(pty);
  // A record from elsewhere holding a title-setting escape sequence and a bell.
  PutText(io->screen, 3, 1, "\x1b]0;pwned\x07|\x0d\x0a|\x7f|\x00" "end");
  io->Present();
  const std::string out = pty.Drain();
  EXPECT_FALSE(Contains(out, "\x1b]0;pwned")) << "an escape sequence went through";
  EXPECT_FALSE(Contains(out, "\x07"));
  EXPECT_TRUE(Contains(out, "\u2190]0;pwned\u2022|\u266a\u25d9|\u2302|")) << out;
}

TEST_F(TerminalOnPty, ColoursAreTheAdaptersOnTheTerminalsPalette) {
  struct Case {
    const char* type;
    bool noColor;
    bool monochrome;
    std::vector<std::string> sgr;  // parameters that must be sent
    std::vector<std::string> notSgr;
  } cases[] = {
      // yellow (14) on blue (1): bright yellow on ANSI blue
      {"xterm-256color", false, false, {"93", "44"}, {"1"}},
      // eight colours: the bright foreground shows as bold brown
      {"screen", false, false, {"1", "33", "44"}, {"93"}},
      // no colour: a coloured background is reverse video, bright is bold
      {"xterm-256color", true, true, {"1", "7"}, {"93", "33", "44"}},
  };
  for (const Case& c : cases) {
    if (c.noColor) setenv("NO_COLOR", "1", 1);
    PtyPair pty(25, 80);
    auto io = Open(pty, c.type);
    unsetenv("NO_COLOR");
    EXPECT_EQ(io->IsMonochrome(), c.monochrome) << c.type;
    io->screen.Put(2, 2, 'Y', 0x1E);
    io->Present();
    const std::string out = pty.Drain();
    for (const std::string& e : c.sgr) EXPECT_TRUE(HasSgr(out, e)) << c.type << " lacks " << e << " in " << testing::PrintToString(out);
    for (const std::string& e : c.notSgr) EXPECT_FALSE(HasSgr(out, e)) << c.type << " sent " << e << " in " << testing::PrintToString(out);
  }
}

TEST_F(TerminalOnPty, OutsideAUtf8LocaleTheAsciiStandInsAreSent) {
  setenv("LC_ALL", "C", 1);
  PtyPair pty(25, 80);
  auto io = Open(pty);
  io->WriteNormal("\xCD\xCD Usage\n");
  EXPECT_EQ(pty.Drain(), "-- Usage\r\n");
  PutText(io->screen, 1, 1, "\xD5\xCD\xB8\xB3\xFE\x84");
  io->Present();
  const std::string out = pty.Drain();
  EXPECT_TRUE(Contains(out, "+-+|#?")) << testing::PrintToString(out);
  for (unsigned char c : out) ASSERT_LT(c, 0x80) << "a byte beyond ASCII went to the terminal";
}

TEST_F(TerminalOnPty, TonesAreSilentAndTakeNoTimeTheBellRings) {
  PtyPair pty(25, 80);
  auto io = OpenShowing(pty);
  const int64_t before = io->NowMs();
  io->PlayTone(1000, 18.2);  // a second-long tone on the adapter's speaker
  EXPECT_LT(io->NowMs() - before, 500) << "a silent tone must not wait out its length";
  EXPECT_EQ(pty.Drain(), "");
  io->Bell();
  EXPECT_EQ(pty.Drain(), "\a");
}

TEST_F(TerminalOnPty, AnUnknownTerminalTypeEndsTheProgramClearlyAtTheFirstFrame) {
  PtyPair pty(25, 80);
  auto io = Open(pty, "no-such-terminal-type");
  EXPECT_TRUE(io->IsMonochrome());
  io->WriteNormal("usage\n");
  EXPECT_EQ(pty.Drain(), "usage\r\n") << "the usage screen needs no terminal description";
  try {
    io->Present();
    ADD_FAILURE() << "a frame on a terminal without description";
  } catch (const ProgramEnd& end) {
    EXPECT_NE(end.status, 0);
  }
  EXPECT_EQ(pty.Drain(), "");
  EXPECT_NO_THROW(io->ReleaseDisplay());
}

TEST_F(TerminalOnPty, KeysAndPressesFromTheTerminal) {
  PtyPair pty(25, 80);
  auto io = OpenShowing(pty);
  EXPECT_EQ(io->MouseButtonsAvailable(), 3);
  EXPECT_TRUE(Contains(pty.Drain(), "\x1b[?1006;1000h")) << "mouse reporting not turned on";
  pty.Type("\x1b[Aa\x7f\r");
  ASSERT_TRUE(io->WaitForKey(2000));
  EXPECT_EQ(io->ReadKey(), Key::Ext(keys::kUp));
  EXPECT_EQ(io->ReadKey(), Key::Char('a'));
  EXPECT_EQ(io->ReadKey(), Key::Char(keys::kBackspace));
  EXPECT_EQ(io->ReadKey(), Key::Char(keys::kEnter));

  pty.Type("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;80;25M\x1b[<2;80;25m");
  io->Pause(100);
  const PressInfo left = io->TakePresses(MouseButton::Left);
  const PressInfo right = io->TakePresses(MouseButton::Right);
  EXPECT_EQ((std::vector<int>{left.count, left.row, left.column}), (std::vector<int>{1, 5, 10}));
  EXPECT_EQ((std::vector<int>{right.count, right.row, right.column}), (std::vector<int>{1, 25, 80}));
  EXPECT_TRUE(io->ReadKey().IsNone()) << "a mouse report leaked as keys";

  pty.Type("\x1b[<0;3;7M\x1b[<0;3;7m\x1b[<0;3;7M\x1b[<0;3;7m");  // a double click in one read
  io->Pause(100);
  EXPECT_EQ(io->TakePresses(MouseButton::Left).count, 2);
}

TEST_F(TerminalOnPty, ReleaseRestoresEveryModeOnceAndNormalOutputGoesOn) {
  PtyPair pty(25, 80);
  const termios before = pty.Modes();
  auto io = Open(pty);
  io->MouseButtonsAvailable();
  io->screen.cursorBlock = true;
  io->Present();
  EXPECT_TRUE(Contains(pty.Drain(), "\x1b[1 q")) << "block cursor not set";
  io->WriteNormal("held back\n");
  io->ReleaseDisplay();
  const std::string out = pty.Drain();
  for (const char* e : {"\x1b[?1049l", "\x1b[?25h", "\x1b[?1006;1000l", "\x1b[?1l", "\x1b[2 q"})
    EXPECT_TRUE(Contains(out, e)) << "missing " << testing::PrintToString(std::string(e));
  EXPECT_LT(out.find("\x1b[?1049l"), out.find("held back")) << "normal output shown on the alternate screen";
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);

  io->ReleaseDisplay();
  io->Present();
  EXPECT_EQ(pty.Drain(), "") << "a second release or a late frame wrote again";
  io->WriteNormal("Error 57\n");
  EXPECT_EQ(pty.Drain(), "Error 57\r\n");
}

TEST_F(TerminalOnPty, TooSmallShowsTheMessageTakesOnlyEscAndCarriesOnWhenResized) {
  PtyPair pty(20, 60);
  auto io = Open(pty);
  PutText(io->screen, 1, 1, "HELLO");
  io->Present();
  const std::string out = pty.Drain();
  EXPECT_TRUE(Contains(out, std::string(kTooSmallMessage)));
  EXPECT_FALSE(Contains(out, "HELLO"));

  pty.Type("x");
  EXPECT_FALSE(io->WaitForKey(150)) << "a key other than Esc went through";
  pty.Type("\x1b");
  ASSERT_TRUE(io->WaitForKey(2000));
  EXPECT_EQ(io->ReadKey(), Key::Char(keys::kEsc));

  pty.Resize(25, 80);
  raise(SIGWINCH);
  io->ReadKey();
  EXPECT_TRUE(Contains(pty.Drain(), "HELLO"));
  pty.Type("y");
  ASSERT_TRUE(io->WaitForKey(2000));
  EXPECT_EQ(io->ReadKey(), Key::Char('y'));
}

TEST_F(TerminalOnPty, ATerminalThatGoesAwayEndsEveryWaitForInput) {
  struct Way {
    const char* what;
    bool pipeInput;
  } ways[] = {{"hang-up", false}, {"end of input", true}};
  for (const Way& w : ways) {
    PtyPair pty(25, 80);
    int p[2] = {-1, -1};
    ASSERT_EQ(pipe(p), 0);
    auto io = OpenTerminalOn(w.pipeInput ? p[0] : pty.terminal, pty.terminal, "xterm-256color");
    io->Present();
    pty.Drain();
    close(p[1]);
    if (!w.pipeInput) pty.CloseMaster();
    io->screen.Put(5, 5, 'Z', 0x1E);  // a frame that has nowhere to go
    EXPECT_THROW(io->WaitForKey(2000), TerminalGone) << w.what;
    EXPECT_THROW(io->ReadKey(); io->WaitForKey(50), TerminalGone) << w.what << ": waiting again";
    EXPECT_NO_THROW(io->DropPendingInput(true)) << w.what << ": the end of the program flushes";
    EXPECT_NO_THROW(io->ReleaseDisplay());
    close(p[0]);
  }
}

}  // namespace
}  // namespace vel
