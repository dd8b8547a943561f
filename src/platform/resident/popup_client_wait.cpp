/*
 * Keeps the pop-up client waiting while the resident copy uses its terminal, and decides when that
 * wait ends. Until the copy starts, the loop polls the terminal's mode against a start deadline;
 * after that it sends pings and expects an Alive for each. Window-size changes from the pipe are
 * passed on over the same socket. Other messages, or a failed receive, end the wait as Done.
 */
#include "platform/resident/internal/popup_client_wait.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_wire.h"

namespace vel {

namespace {

// While the copy has not started, its terminal is looked at this often.
constexpr int kStartCheckMs = 20;

long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The copy counts as started once canonical input or echo is off; a terminal that cannot be read
// counts as not started.
bool OutOfLineMode(int terminal) {
  termios t{};
  return ::tcgetattr(terminal, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) != (ICANON | ECHO);
}

void Send(int fd, wire::Kind kind) {
  wire::Message m;
  m.kind = kind;
  resident::SendMessage(fd, wire::Encode(m));
}

}  // namespace

CopyWait WaitForTheCopy(int fd, int resizeRead, int terminal) {
  const long start = NowMs();
  bool started = false;
  long lastPing = 0, pingSent = -1;  // pingSent: the unanswered ping's time, -1 for none
  for (;;) {
    const long now = NowMs();
    if (!started && OutOfLineMode(terminal)) {
      started = true;
      lastPing = now;
    }
    if (!started && now - start >= kStartWaitMs) return CopyWait::NotStarted;
    if (started && pingSent >= 0 && now - pingSent >= kPingAnswerMs) return CopyWait::NoAnswer;
    // One ping is outstanding at a time, and the interval runs from its sending.
    if (started && pingSent < 0 && now - lastPing >= kPingEveryMs) {
      Send(fd, wire::Kind::Ping);
      pingSent = lastPing = now;
    }
    long wait = started ? (pingSent >= 0 ? pingSent + kPingAnswerMs : lastPing + kPingEveryMs) - now
                        : std::min<long>(kStartCheckMs, start + kStartWaitMs - now);
    // A negative timeout would make poll wait without limit.
    wait = std::max<long>(wait, 1);
    pollfd fds[2] = {{fd, POLLIN, 0}, {resizeRead, POLLIN, 0}};
    if (::poll(fds, resizeRead >= 0 ? 2 : 1, static_cast<int>(wait)) < 0) {
      if (errno == EINTR) continue;
      return CopyWait::Done;
    }
    // Draining the pipe turns a burst of resizes into one message.
    if (resizeRead >= 0 && (fds[1].revents & POLLIN)) {
      char buf[16];
      while (::read(resizeRead, buf, sizeof buf) > 0) {
      }
      Send(fd, wire::Kind::Resized);
    }
    if (fds[0].revents) {
      std::string bytes;
      if (resident::ReceiveMessage(fd, bytes, nullptr, 0) != resident::Received::Message) return CopyWait::Done;
      const auto m = wire::Decode(bytes);
      if (m && m->kind == wire::Kind::Alive) {
        pingSent = -1;
        continue;
      }
      // Done, busy, or anything else: the pop-up closes.
      return CopyWait::Done;
    }
  }
}

}  // namespace vel
