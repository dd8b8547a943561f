// While the copy is popped up, its watch answers the socket: a second pop-up
// hears "busy", a starting copy that one runs, other words nothing; the pop-up client's size change arrives as SIGWINCH.
#include "platform/resident/resident_watch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_wire.h"

namespace vel::resident {
namespace {

volatile sig_atomic_t resizes = 0;
void OnResize(int) { resizes = resizes + 1; }

struct WatchFixture {
  std::filesystem::path dir;
  std::string socket;
  int clientEnd = -1;  // the pop-up client's side of its connection
  ActiveWatch watch;
  struct sigaction before {};

  WatchFixture() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("vel-watch-" + std::to_string(rd() % 100000000));
    std::filesystem::create_directories(dir);
    socket = (dir / "w.sock").string();
    watch.listenFd = ListenAt(socket);
    int pair[2];
    socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair);
    watch.clientFd = pair[0];
    clientEnd = pair[1];
    struct sigaction sa {};
    sa.sa_handler = OnResize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, &before);
  }
  ~WatchFixture() {
    StopWatch(watch);
    sigaction(SIGWINCH, &before, nullptr);
    CloseFd(watch.listenFd);
    CloseFd(watch.clientFd);
    CloseFd(clientEnd);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A connection that sends one message and reads what comes back.
  resident::Received Ask(const wire::Message& m, std::string& reply, int passFd = -1) {
    int fd = ConnectTo(socket);
    if (fd < 0) return Received::Closed;
    SendMessage(fd, wire::Encode(m), passFd);
    const Received r = ReceiveMessage(fd, reply, nullptr, 3000);
    CloseFd(fd);
    return r;
  }
};

wire::Message Of(wire::Kind kind, uint16_t ax = 0, uint16_t dx = 0) {
  wire::Message m;
  m.kind = kind;
  m.block.ax = ax;
  m.block.dx = dx;
  m.term = "xterm";
  m.pane = "%1";
  return m;
}

TEST(ActiveWatch, AnswersWhoeverComesWhileThePopupIsUp) {
  WatchFixture f;
  ASSERT_TRUE(StartWatch(f.watch));
  std::string reply;

  ASSERT_EQ(f.Ask(Of(wire::Kind::Popup), reply, STDIN_FILENO), Received::Message);
  EXPECT_EQ(wire::Decode(reply)->kind, wire::Kind::Busy) << "a second pop-up";

  wire::Message question = Of(wire::Kind::Multiplex, 0xC000, 0x00FB);
  question.block.si = 0x5151;
  ASSERT_EQ(f.Ask(question, reply), Received::Message);
  const auto answer = wire::Decode(reply);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, wire::Kind::Answer);
  EXPECT_EQ(answer->block.ax, 0xC001);
  EXPECT_EQ(answer->block.dx, 0x00F5);
  EXPECT_EQ(answer->block.si, 0x5151) << "the other words as the question had them";

  EXPECT_EQ(f.Ask(Of(wire::Kind::Multiplex, 0xC000, 0x00FC), reply), Received::Closed) << "other values";
  EXPECT_EQ(f.Ask(Of(wire::Kind::Done), reply), Received::Closed) << "a message that asks nothing";
}

TEST(ActiveWatch, ThePopupClientsSizeChangeArrivesAsSigwinch) {
  WatchFixture f;
  resizes = 0;
  ASSERT_TRUE(StartWatch(f.watch));
  SendMessage(f.clientEnd, wire::Encode(Of(wire::Kind::Resized)));
  for (int tries = 0; tries < 200 && resizes == 0; ++tries) usleep(5000);
  EXPECT_EQ(resizes, 1);
  // A client that has gone is watched no more: no spinning, and the watch
  // still stops at once.
  CloseFd(f.clientEnd);
  const std::clock_t before = std::clock();
  usleep(100000);
  EXPECT_LT(std::clock() - before, CLOCKS_PER_SEC / 50) << "the watch spins on the closed connection";
  StopWatch(f.watch);
  EXPECT_FALSE(f.watch.running);
  EXPECT_EQ(resizes, 1);
}

}  // namespace
}  // namespace vel::resident
