// The messages between the resident copy and whoever reaches it: their bytes,
// what is refused as unreadable, and the exchange over a real socket with a
// terminal passed along; a peer of another user is refused unread.
#include "platform/resident/resident_wire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/resident/resident_socket.h"
#include "pty_pair.h"

namespace vel {
namespace {

using namespace std::string_literals;
using wire::Kind;
using wire::Message;

// Messages are encoded, decoded and sent over real Unix sockets, and the checks cover both the
// exact bytes and the handling of descriptors and files around them. Of and Block build messages
// for Encode, while PopupBytes writes the bytes by hand so that Decode can be given bad ones. The
// socket tests follow one path: ListenAt makes the socket, ConnectTo reaches it, AcceptSameUser
// takes the connection, and SendMessage and ReceiveMessage carry the bytes. Both ends live in one
// process, except where a peer has to be another user.
Message Of(Kind kind) {
  Message m;
  m.kind = kind;
  return m;
}

// Nearly every word has a value of its own, so two words swapped on the way would show.
InterruptBlock Block(uint16_t ax, uint16_t dx) {
  InterruptBlock b;
  b.flags = 0x0246;
  b.ax = ax;
  b.bx = 0x1111;
  b.cx = 0x2222;
  b.dx = dx;
  b.si = 0x3333;
  b.di = 0x4444;
  b.bp = 0x5555;
  b.ds = 0x6666;
  b.es = 0xFFFF;
  return b;
}

TEST(ResidentWire, ABlockTravelsAsTenLittleEndianWordsInOrder) {
  Message m;
  m.kind = Kind::Multiplex;
  m.block = Block(0xC000, 0x00FB);
  // Four bytes of mark and one of kind come before the block. The flags 0x0246 go out as 46 02 and
  // AX 0xC000 as 00 C0; the s suffix keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(wire::Encode(m), "VELRM"s + "\x46\x02\x00\xC0\x11\x11\x22\x22\xFB\x00\x33\x33\x44\x44\x55\x55\x66\x66\xFF\xFF"s);
}

TEST(ResidentWire, EveryKindComesBackAsItWent) {
  Message popup;
  popup.kind = Kind::Popup;
  popup.term = "tmux-256color";
  popup.pane = "%12";
  popup.clientWidth = 213;
  popup.clientHeight = 57;
  popup.client = "/dev/pts/3";
  Message answer;
  answer.kind = Kind::Answer;
  answer.block = Block(0xC001, 0x00F5);
  Message multiplex;
  multiplex.kind = Kind::Multiplex;
  multiplex.block = Block(0xC000, 0x00FB);
  for (const Message& m : {popup, answer, multiplex, Of(Kind::Busy), Of(Kind::Done), Of(Kind::Resized),
                           Of(Kind::Ping), Of(Kind::Alive)}) {
    // Fields that a kind does not carry are compared as well, so they must come back with their
    // default values.
    const auto back = wire::Decode(wire::Encode(m));
    ASSERT_TRUE(back.has_value()) << static_cast<char>(m.kind);
    EXPECT_EQ(back->kind, m.kind);
    EXPECT_EQ(back->block, m.block);
    EXPECT_EQ(back->term, m.term);
    EXPECT_EQ(back->pane, m.pane);
    EXPECT_EQ(back->clientWidth, m.clientWidth);
    EXPECT_EQ(back->clientHeight, m.clientHeight);
    EXPECT_EQ(back->client, m.client);
  }
}

// The terminal type, the pane and the client's name each follow a length byte. The four bytes
// between pane and client are two little-endian words, 80 columns and 25 rows.
std::string PopupBytes(const std::string& term, const std::string& pane, const std::string& client = "") {
  return "VELRP"s + char(term.size()) + term + char(pane.size()) + pane + "\x50\x00\x19\x00"s + char(client.size()) +
         client;
}

TEST(ResidentWire, WhatIsNotAMessageOfOursIsUnreadable) {
  const std::string multiplex = wire::Encode(Of(Kind::Multiplex));
  // Each case breaks one thing in an otherwise well-formed message. The pop-ups cut short count 5
  // bytes of mark and kind, 1 + 5 for "xterm" and 1 + 2 for "%1": 14 bytes end before the sizes,
  // and 4 more end before the client's length.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"the mark alone", "VELR"},
      {"another mark", "XELRM" + multiplex.substr(5)},
      {"an unknown kind", "VELRZ"},
      {"a block one byte short", multiplex.substr(0, multiplex.size() - 1)},
      {"a block one byte long", multiplex + "x"},
      {"busy with a tail", "VELRBx"},
      {"a terminal type longer than its bytes", "VELRP\x40tmux"s},
      {"a type that names a path", PopupBytes("../../tmp/evil", "%1")},
      {"a type that starts with a dot", PopupBytes(".hidden", "%1")},
      {"a type with a blank", PopupBytes("xterm 256", "%1")},
      {"an empty type", PopupBytes("", "%1")},
      {"a pane that is no pane id", PopupBytes("xterm", "1")},
      {"a pane with more after the digits", PopupBytes("xterm", "%1;x")},
      {"a pop-up without its sizes", PopupBytes("xterm", "%1").substr(0, 5 + 1 + 5 + 1 + 2)},
      {"a pop-up without its client's name", PopupBytes("xterm", "%1").substr(0, 5 + 1 + 5 + 1 + 2 + 4)},
      {"a client's name that a shell would read", PopupBytes("xterm", "%1", "/dev/pts/3;$(x)")},
      {"a client's name with a blank", PopupBytes("xterm", "%1", "client 1")},
  };
  for (const auto& c : cases) EXPECT_FALSE(wire::Decode(c.bytes).has_value()) << c.what;
  // These two show that PopupBytes itself is sound, so the refusals above come from the values put
  // in. An empty client name is allowed.
  EXPECT_TRUE(wire::Decode(PopupBytes("xterm-256color", "%0")).has_value()) << "the well-formed pop-up";
  EXPECT_TRUE(wire::Decode(PopupBytes("xterm", "%0", "client-4242")).has_value()) << "with its client's name";
}

TEST(ResidentWire, TerminalTypesAndPaneIds) {
  for (const char* ok : {"xterm-256color", "tmux-256color", "screen.xterm-256color", "rxvt-unicode+256", "linux"})
    EXPECT_TRUE(wire::ValidTerminalType(ok)) << ok;
  // The name must stay a single path component, so slashes and the dot names are refused, and 65
  // characters are too many.
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "a/b", "/usr/share/terminfo/x/xterm", "x\ny",
                                                          std::string(65, 'x')})
    EXPECT_FALSE(wire::ValidTerminalType(bad)) << bad;
  for (const char* ok : {"%0", "%12", "%999999"}) EXPECT_TRUE(wire::ValidPaneId(ok)) << ok;
  // The last one has only digits after the sign, but 17 of them are too many.
  for (const char* bad : {"", "%", "12", "%1a", "%-1", "% 1", "%12345678901234567"})
    EXPECT_FALSE(wire::ValidPaneId(bad)) << bad;
}

// A directory of its own for the sockets of one test.
struct SocketDir {
  std::filesystem::path path;
  SocketDir() {
    // The random number keeps test runs at the same time out of each other's directory.
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("vel-res-" + std::to_string(rd() % 100000000));
    std::filesystem::create_directories(path);
  }
  ~SocketDir() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string Socket() const { return (path / "t.sock").string(); }
};

TEST(ResidentSocket, ARequestAndItsAnswerWithATerminalPassedAlong) {
  SocketDir dir;
  int listener = resident::ListenAt(dir.Socket());
  ASSERT_GE(listener, 0);
  struct stat st {};
  ASSERT_EQ(stat(dir.Socket().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only this user may connect";
  // Accepting does not wait: with nobody there it returns -1 at once.
  EXPECT_EQ(resident::AcceptSameUser(listener), -1) << "nobody waits yet";

  int client = resident::ConnectTo(dir.Socket());
  ASSERT_GE(client, 0);
  EXPECT_TRUE(resident::PeerIsSameUser(client));
  test::PtyPair pty(25, 80);
  ASSERT_TRUE(pty.ok());
  Message popup;
  popup.kind = Kind::Popup;
  popup.term = "xterm";
  popup.pane = "%3";
  // The connection waits in the listener's queue, so the client can send before it is accepted,
  // and one thread can play both sides.
  ASSERT_TRUE(resident::SendMessage(client, wire::Encode(popup), pty.terminal));

  int conn = resident::AcceptSameUser(listener);
  ASSERT_GE(conn, 0);
  std::string bytes;
  int passed = -1;
  ASSERT_EQ(resident::ReceiveMessage(conn, bytes, &passed, 1000), resident::Received::Message);
  EXPECT_EQ(bytes, wire::Encode(popup));
  ASSERT_GE(passed, 0) << "the terminal came along";
  EXPECT_TRUE(isatty(passed));
  // Descriptor flags do not travel with a passed descriptor, so the receiving side has to set this
  // one.
  EXPECT_NE(fcntl(passed, F_GETFD) & FD_CLOEXEC, 0) << "it must not reach a child";
  // It is the same terminal: what is written to it comes out of the master.
  ASSERT_EQ(write(passed, "hello", 5), 5);
  EXPECT_EQ(pty.Drain(), "hello");
  resident::CloseFd(passed);

  Message answer;
  answer.kind = Kind::Answer;
  answer.block = Block(0xC001, 0x00F5);
  ASSERT_TRUE(resident::SendMessage(conn, wire::Encode(answer)));
  ASSERT_EQ(resident::ReceiveMessage(client, bytes, nullptr, 1000), resident::Received::Message);
  EXPECT_EQ(wire::Decode(bytes)->block, answer.block);
  // A time limit of 0 only looks. The open connection with nothing to read is TimedOut; once the
  // other end is closed, below, the same call says Closed.
  EXPECT_EQ(resident::ReceiveMessage(client, bytes, nullptr, 0), resident::Received::TimedOut);
  resident::CloseFd(conn);
  EXPECT_EQ(resident::ReceiveMessage(client, bytes, nullptr, 1000), resident::Received::Closed);
  resident::CloseFd(client);
  resident::CloseFd(listener);
}

TEST(ResidentSocket, ADescriptorNobodyAskedForIsClosedNotKept) {
  SocketDir dir;
  int listener = resident::ListenAt(dir.Socket());
  int client = resident::ConnectTo(dir.Socket());
  ASSERT_GE(client, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The message carries a second descriptor for the pipe's write end, which stays open until the
  // receiver closes it, whatever the sender does with its own.
  ASSERT_TRUE(resident::SendMessage(client, "VELRB", pipeFds[1]));
  close(pipeFds[1]);
  int conn = resident::AcceptSameUser(listener);
  std::string bytes;
  ASSERT_EQ(resident::ReceiveMessage(conn, bytes, nullptr, 1000), resident::Received::Message);
  // Every write end is closed now, so the read end sees the end of file.
  char c;
  // A write end still open anywhere would leave this read waiting for ever instead of returning 0.
  EXPECT_EQ(read(pipeFds[0], &c, 1), 0);
  close(pipeFds[0]);
  resident::CloseFd(conn);
  resident::CloseFd(client);
  resident::CloseFd(listener);
}

TEST(ResidentSocket, NobodyListeningIsNoCopyAndAFileThereIsLeftAlone) {
  SocketDir dir;
  EXPECT_EQ(resident::ConnectTo(dir.Socket()), -1);
  // The errno of the failed call tells the two cases apart: ENOENT is no socket file at all,
  // ECONNREFUSED below a file that no process listens on.
  EXPECT_EQ(errno, ENOENT);
  int listener = resident::ListenAt(dir.Socket());
  resident::CloseFd(listener);  // the copy is gone, its socket file is not
  EXPECT_EQ(resident::ConnectTo(dir.Socket()), -1);
  EXPECT_EQ(errno, ECONNREFUSED);
  EXPECT_EQ(resident::ListenAt(dir.Socket()), -1) << "a socket file there is not replaced here";
  EXPECT_TRUE(std::filesystem::exists(dir.Socket()));
  // A Unix socket address holds a path of about a hundred bytes, so 200 cannot fit.
  EXPECT_EQ(resident::ListenAt(std::string(200, 'x')), -1) << "a name too long for a socket";
}

// Run as root: a child that becomes another user connects (the socket
// opened up for it), and is refused before a byte is read.
TEST(ResidentSocket, APeerOfAnotherUserIsRefusedUnread) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  SocketDir dir;
  int listener = resident::ListenAt(dir.Socket());
  ASSERT_GE(listener, 0);
  // The directory and the socket are opened to everyone so that the file modes do not stop the
  // child first; what is tested is the check of the peer's user.
  chmod(dir.path.c_str(), 0755);
  chmod(dir.Socket().c_str(), 0777);
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. The child
    // leaves by _exit, so it does not run the destructor that removes the directory its parent is
    // using.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = resident::ConnectTo(dir.Socket());
    if (fd < 0) _exit(3);
    resident::SendMessage(fd, wire::Encode(Of(Kind::Multiplex)));
    std::string bytes;
    // Refused: closed without an answer.
    _exit(resident::ReceiveMessage(fd, bytes, nullptr, 5000) == resident::Received::Closed ? 0 : 4);
  }
  ASSERT_GT(child, 0);
  int conn = -1;
  // Up to 500 tries of 10 ms give the child about five seconds. A refused connection returns -1
  // just as an empty queue does, so the loop goes on until the child has ended and its exit code
  // tells what it saw.
  for (int tries = 0; tries < 500 && conn < 0; ++tries) {
    conn = resident::AcceptSameUser(listener);
    if (conn < 0) usleep(10000);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      EXPECT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no other user; 3: could not connect; 4: got an answer";
      break;
    }
  }
  EXPECT_EQ(conn, -1) << "another user's connection was taken";
  resident::CloseFd(conn);
  resident::CloseFd(listener);
}

TEST(ResidentSocket, ThePrivateDirectory) {
  // The user number goes into the name only under /tmp, where all users share one directory.
  EXPECT_EQ(resident::PrivateDirectory("/run/user/1000", 1000), "/run/user/1000/vellamor");
  EXPECT_EQ(resident::PrivateDirectory("/run/user/1000/", 1000), "/run/user/1000/vellamor");
  EXPECT_EQ(resident::PrivateDirectory("", 1000), "/tmp/vellamor-1000");
  EXPECT_EQ(resident::PrivateDirectory("relative/dir", 7), "/tmp/vellamor-7") << "only an absolute runtime directory";

  SocketDir dir;
  const std::string mine = (dir.path / "vellamor").string();
  ASSERT_TRUE(resident::MakePrivateDirectoryFor(mine));
  struct stat st {};
  ASSERT_EQ(stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A directory of ours with the wrong mode is repaired rather than refused: 0755 becomes 0700
  // again.
  chmod(mine.c_str(), 0755);
  ASSERT_TRUE(resident::MakePrivateDirectoryFor(mine)) << "ours, but open: put right";
  stat(mine.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string link = (dir.path / "link").string();
  // The link points to a directory that has just passed, so only its being a link can make the
  // call fail.
  ASSERT_EQ(symlink(mine.c_str(), link.c_str()), 0);
  EXPECT_FALSE(resident::MakePrivateDirectoryFor(link)) << "a link is not the directory";
  const std::string file = (dir.path / "file").string();
  close(open(file.c_str(), O_CREAT | O_WRONLY, 0600));
  EXPECT_FALSE(resident::MakePrivateDirectoryFor(file));
  // Giving a directory to another user needs root, so this part is left out for others.
  if (geteuid() == 0) {
    const std::string foreign = (dir.path / "foreign").string();
    mkdir(foreign.c_str(), 0700);
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(resident::MakePrivateDirectoryFor(foreign)) << "another user's directory";
  }
}

TEST(ResidentSocket, TheSocketIsNamedForItsTmuxServer) {
  // The stem is the last part of the server's socket path, a dash and the number, so servers of
  // the same name still get different sockets.
  EXPECT_EQ(resident::SocketStem("/tmp/tmux-0/default", 1234), "default-1234");
  // The blank and the semicolon become underscores while the dash stays.
  EXPECT_EQ(resident::SocketStem("/tmp/tmux-0/my server;rm -rf", 5), "my_server_rm_-rf-5");
  // A name of dots gets "tmux" in front, so the result is neither a hidden file nor a step up the
  // path.
  EXPECT_EQ(resident::SocketStem("/tmp/tmux-0/..", 5), "tmux..-5");
  // The name is cut to 40 characters before the number is added, so the number is never lost and
  // the path stays short.
  EXPECT_EQ(resident::SocketStem("/x/" + std::string(100, 'a'), 9), std::string(40, 'a') + "-9");
}

}  // namespace
}  // namespace vel
