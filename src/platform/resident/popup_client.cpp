#include "platform/resident/popup_client.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/resident/internal/popup_client_wait.h"
#include "platform/resident/internal/resident_key_wait.h"
#include "platform/resident/resident_lock.h"
#include "platform/resident/resident_saved_keys.h"
#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_tmux.h"
#include "platform/resident/resident_wire.h"

namespace vel {

namespace {

constexpr int kAnswerWaitMs = 3000;
constexpr int kMessageShownMs = 5000;
const char* const kFallbackTerm = "tmux-256color";

int resizeWrite = -1;

void OnResize(int) {
  const int saved = errno;
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(resizeWrite, &b, 1);
  errno = saved;
}

void Say(const std::string& text) {
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
}

// A copy that has gone without un-installing (killed) left its hot keys
// bound to this socket: they get back what they had before, unless a new
// copy has come meanwhile (under the starts' lock).
void PutBackBindingsOfAGoneCopy(const std::string& socket) {
  const std::string keys = resident::BesideSocket(socket, ".keys"), lock = resident::BesideSocket(socket, ".lock");
  const char* tmux = std::getenv("TMUX");
  const auto server = resident::TmuxServerOf(tmux != nullptr ? tmux : "");
  if (!server || ::access(keys.c_str(), F_OK) != 0) return;
  int lockFd = resident::TakeLockFile(lock);
  if (lockFd < 0) return;
  int alive = resident::ConnectTo(socket);
  if (alive < 0) {
    resident::PutBackBindings(*server, resident::ReadKeysFile(keys), socket.substr(socket.rfind('/') + 1));
    ::unlink(keys.c_str());
  }
  resident::CloseFd(alive);
  resident::DropLockFile(lockFd, lock);
}

// A pop-up with nobody to hand it to shows why, for a moment.
int NotResident(const char* why) {
  Say(std::string("\r\n  Vellamor is not resident (") + why + ").\r\n  Press a key.");
  resident::WaitForAnyKey(STDIN_FILENO, kMessageShownMs);
  return 1;
}

bool ReadWord(const char* text, uint16_t& word) {
  char* end = nullptr;
  errno = 0;
  const unsigned long v = std::strtoul(text, &end, 16);
  if (errno != 0 || end == text || *end != '\0' || v > 0xFFFF) return false;
  word = static_cast<uint16_t>(v);
  return true;
}

int Ask(const char* socket, const char* ax, const char* dx) {
  wire::Message request;
  request.kind = wire::Kind::Multiplex;
  if (!ReadWord(ax, request.block.ax) || !ReadWord(dx, request.block.dx)) {
    std::fprintf(stderr, "vellamor-popup: AX and DX are hexadecimal words\n");
    return 2;
  }
  int fd = resident::ConnectTo(socket);
  if (fd < 0) {
    std::printf("no copy: %s\n", std::strerror(errno));
    return 1;
  }
  std::optional<wire::Message> answer;
  std::string bytes;
  if (resident::SendMessage(fd, wire::Encode(request)) &&
      resident::ReceiveMessage(fd, bytes, nullptr, kAnswerWaitMs) == resident::Received::Message)
    answer = wire::Decode(bytes);
  resident::CloseFd(fd);
  if (!answer || answer->kind != wire::Kind::Answer) {
    std::printf("no answer\n");
    return 1;
  }
  std::printf("answer AX=%04X DX=%04X\n", answer->block.ax, answer->block.dx);
  return 0;
}

std::string TerminalType() {
  const char* t = std::getenv("TERM");
  return t != nullptr && wire::ValidTerminalType(t) ? t : kFallbackTerm;
}

// The read end of a pipe that every SIGWINCH writes to; -1 without one.
int WatchResizes() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  resizeWrite = fds[1];
  struct sigaction sa {};
  sa.sa_handler = OnResize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  return fds[0];
}

// The copy has the terminal, so tmux would keep the pop-up open after this
// client: it is asked to close it.
void ClosePopup(const std::string& client) {
  const char* tmux = std::getenv("TMUX");
  const auto server = resident::TmuxServerOf(tmux != nullptr ? tmux : "");
  if (server && wire::ValidClientName(client)) resident::RunTmux(*server, {"display-popup", "-C", "-c", client});
}

// A copy that does not answer never keeps the user's client: one line, a
// key (or a few seconds), and the pop-up closes.
int GiveUp(CopyWait why, int fd, const std::string& client) {
  Say(why == CopyWait::NotStarted ? "\r\n  Vellamor does not answer (it has not started within 2 seconds). Press a key."
                                  : "\r\n  Vellamor has stopped answering. Press a key.");
  resident::WaitForAnyKey(STDIN_FILENO, kMessageShownMs);
  resident::CloseFd(fd);
  ClosePopup(client);
  return 1;
}

int Popup(int argc, char** argv) {
  wire::Message request;
  request.kind = wire::Kind::Popup;
  request.term = TerminalType();
  request.pane = argv[2];
  if (argc >= 5) {
    request.clientWidth = std::atoi(argv[3]);
    request.clientHeight = std::atoi(argv[4]);
  }
  if (argc >= 6 && wire::ValidClientName(argv[5])) request.client = argv[5];
  if (!wire::ValidPaneId(request.pane)) return NotResident("no pane");
  int fd = resident::ConnectTo(argv[1]);
  if (fd < 0) {
    const int why = errno;
    if (why == ECONNREFUSED || why == ENOENT) PutBackBindingsOfAGoneCopy(argv[1]);
    return NotResident(std::strerror(why));
  }
  // The terminal goes to this user's own copy only.
  if (!resident::PeerIsSameUser(fd)) {
    resident::CloseFd(fd);
    return NotResident("the socket is another user's");
  }
  const int resizeRead = WatchResizes();
  if (!resident::SendMessage(fd, wire::Encode(request), STDIN_FILENO)) {
    resident::CloseFd(fd);
    return NotResident("it does not answer");
  }
  const CopyWait end = WaitForTheCopy(fd, resizeRead, STDIN_FILENO);
  if (end != CopyWait::Done) return GiveUp(end, fd, request.client);
  resident::CloseFd(fd);
  return 0;
}

}  // namespace

int RunPopupClient(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc == 5 && std::strcmp(argv[1], "--ask") == 0) return Ask(argv[2], argv[3], argv[4]);
  if (argc == 3 || argc == 5 || argc == 6) return Popup(argc, argv);
  std::fprintf(stderr,
               "usage: vellamor-popup SOCKET PANE [CLIENT-WIDTH CLIENT-HEIGHT [CLIENT]]\n"
               "       vellamor-popup --ask SOCKET AX DX\n");
  return 2;
}

}  // namespace vel
