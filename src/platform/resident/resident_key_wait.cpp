/*
 * Holds a terminal until input comes or the time runs out, then puts its modes back; a negative
 * timeout waits without end.
 */
#include "platform/resident/internal/resident_key_wait.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace vel::resident {

void WaitForAnyKey(int fd, int timeoutMs) {
  termios saved{};
  const bool haveModes = ::tcgetattr(fd, &saved) == 0;
  if (haveModes) {
    // One key, not a line; nothing echoed over the message.
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
  }
  pollfd p{fd, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  if (r > 0 && (p.revents & POLLIN)) {
    // One read takes up to 64 bytes, so a key sent as several, such as an arrow, is taken
    // together.
    char buf[64];
    [[maybe_unused]] const ssize_t n = ::read(fd, buf, sizeof buf);
  }
  if (haveModes) ::tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace vel::resident
