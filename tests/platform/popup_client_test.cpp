// The pop-up client against a resident copy played by the test: it hands
// over its terminal with TERM and the pane, passes a change of its window's
// size on, and ends when the copy is done or busy; with no copy it says so
// on its terminal until a key is pressed.
#include "platform/resident/popup_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_wire.h"
#include "pty_pair.h"

namespace vel {
namespace {

using wire::Kind;

struct ClientFixture {
  std::filesystem::path dir;
  std::string socket;
  int listener = -1;
  test::PtyPair pty{25, 80};
  pid_t child = -1;

  ClientFixture() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("vel-popup-" + std::to_string(rd() % 100000000));
    std::filesystem::create_directories(dir);
    socket = (dir / "copy.sock").string();
    listener = resident::ListenAt(socket);
  }
  ~ClientFixture() {
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    resident::CloseFd(listener);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The client as tmux runs it: a session of its own on the pop-up's
  // terminal, which is its standard input and output.
  void Start(std::vector<std::string> args, const char* term = "xterm-256color") {
    child = fork();
    if (child != 0) return;
    setsid();
    ioctl(pty.terminal, TIOCSCTTY, 0);
    dup2(pty.terminal, STDIN_FILENO);
    dup2(pty.terminal, STDOUT_FILENO);
    setenv("TERM", term, 1);
    args.insert(args.begin(), "vellamor-popup");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    _exit(RunPopupClient(static_cast<int>(args.size()), argv.data()));
  }
  // The client's connection, once it has come.
  int Accept() {
    for (int tries = 0; tries < 300; ++tries) {
      const int conn = resident::AcceptSameUser(listener);
      if (conn >= 0) return conn;
      usleep(10000);
    }
    return -1;
  }
  // Its exit status, waiting up to ms; -1 when it is still running.
  int ExitStatus(int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }
  std::optional<wire::Message> Next(int conn, int* passed = nullptr, int ms = 2000) {
    std::string bytes;
    if (resident::ReceiveMessage(conn, bytes, passed, ms) != resident::Received::Message) return std::nullopt;
    return wire::Decode(bytes);
  }
};

void Send(int conn, Kind kind) {
  wire::Message m;
  m.kind = kind;
  resident::SendMessage(conn, wire::Encode(m));
}

TEST(PopupClient, HandsOverItsTerminalPassesResizesOnAndEndsWhenDone) {
  ClientFixture f;
  ASSERT_GE(f.listener, 0);
  f.Start({f.socket, "%5", "100", "40"});
  int conn = f.Accept();
  ASSERT_GE(conn, 0);
  int terminal = -1;
  const auto popup = f.Next(conn, &terminal);
  ASSERT_TRUE(popup.has_value());
  EXPECT_EQ(popup->kind, Kind::Popup);
  EXPECT_EQ(popup->term, "xterm-256color");
  EXPECT_EQ(popup->pane, "%5");
  EXPECT_EQ(popup->clientWidth, 100);
  EXPECT_EQ(popup->clientHeight, 40);
  ASSERT_GE(terminal, 0);
  // The terminal that came is the pop-up's own.
  ASSERT_EQ(write(terminal, "drawn", 5), 5);
  EXPECT_EQ(f.pty.Drain(), "drawn");

  f.pty.Resize(30, 90);  // the client, on the terminal, gets SIGWINCH
  const auto resized = f.Next(conn);
  ASSERT_TRUE(resized.has_value());
  EXPECT_EQ(resized->kind, Kind::Resized);
  EXPECT_EQ(f.ExitStatus(100), -1) << "it waits while the copy works";

  resident::CloseFd(terminal);
  Send(conn, Kind::Done);
  EXPECT_EQ(f.ExitStatus(2000), 0);
  resident::CloseFd(conn);
}

TEST(PopupClient, ABusyCopyOrOneThatGoesAwayEndsItAtOnce) {
  for (bool busy : {true, false}) {
    ClientFixture f;
    f.Start({f.socket, "%1"});
    int conn = f.Accept();
    ASSERT_GE(conn, 0);
    int terminal = -1;
    ASSERT_TRUE(f.Next(conn, &terminal).has_value());
    resident::CloseFd(terminal);
    if (busy) Send(conn, Kind::Busy);
    resident::CloseFd(conn);
    EXPECT_EQ(f.ExitStatus(2000), 0) << busy;
  }
}

TEST(PopupClient, ATerminalTypeThatCouldNameAFileIsNotSent) {
  ClientFixture f;
  f.Start({f.socket, "%1"}, "../../tmp/x");
  int conn = f.Accept();
  ASSERT_GE(conn, 0);
  int terminal = -1;
  const auto popup = f.Next(conn, &terminal);
  ASSERT_TRUE(popup.has_value());
  EXPECT_EQ(popup->term, "tmux-256color");
  resident::CloseFd(terminal);
  Send(conn, Kind::Done);
  EXPECT_EQ(f.ExitStatus(2000), 0);
  resident::CloseFd(conn);
}

TEST(PopupClient, WithNoCopyItSaysSoUntilAKey) {
  ClientFixture f;
  resident::CloseFd(f.listener);
  std::filesystem::remove(f.socket);
  f.Start({f.socket, "%1"});
  std::string shown;
  for (int tries = 0; tries < 100 && shown.find("Press a key") == std::string::npos; ++tries) shown += f.pty.Drain(20);
  EXPECT_NE(shown.find("Vellamor is not resident"), std::string::npos) << shown;
  EXPECT_EQ(f.ExitStatus(200), -1) << "the message stays until a key";
  f.pty.Type("x");
  EXPECT_EQ(f.ExitStatus(2000), 1);
}

TEST(PopupClient, AskPrintsTheAnswer) {
  ClientFixture f;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  std::fflush(stdout);  // else the child flushes the test's own output into the pipe
  f.child = fork();
  if (f.child == 0) {
    dup2(out[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>("vellamor-popup"), const_cast<char*>("--ask"), f.socket.data(),
                    const_cast<char*>("c000"), const_cast<char*>("FB"), nullptr};
    const int status = RunPopupClient(5, argv);
    std::fflush(stdout);
    _exit(status);
  }
  close(out[1]);
  int conn = f.Accept();
  ASSERT_GE(conn, 0);
  const auto request = f.Next(conn);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->kind, Kind::Multiplex);
  EXPECT_EQ(request->block.ax, 0xC000);
  EXPECT_EQ(request->block.dx, 0x00FB);
  wire::Message answer;
  answer.kind = Kind::Answer;
  answer.block.ax = 0xC001;
  answer.block.dx = 0x00F5;
  resident::SendMessage(conn, wire::Encode(answer));
  EXPECT_EQ(f.ExitStatus(2000), 0);
  char buf[128] = {};
  ASSERT_GT(read(out[0], buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "answer AX=C001 DX=00F5\n");
  close(out[0]);
  resident::CloseFd(conn);
}

}  // namespace
}  // namespace vel
