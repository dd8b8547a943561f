/*
 * Plays the user at a pseudo-terminal: output written to the terminal side is read from the
 * master, and bytes typed into the master become its input. A constructor step that fails leaves a
 * descriptor at -1, so ok() is false.
 */
#include "pty_pair.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vel::test {

PtyPair::PtyPair(int rows, int columns) {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
  const char* name = ptsname(master);
  if (name == nullptr) return;
  terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  Resize(rows, columns);
}

PtyPair::~PtyPair() {
  if (terminal >= 0) close(terminal);
  CloseMaster();
}

std::string PtyPair::Drain(int quietMs) {
  std::string out;
  if (master < 0) return out;
  pollfd p{master, POLLIN, 0};
  // The quiet wait restarts after each read: at 30 ms, output coming every 20 ms is gathered in
  // one call.
  while (poll(&p, 1, quietMs) > 0 && (p.revents & POLLIN)) {
    char buf[4096];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

void PtyPair::Type(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void PtyPair::Resize(int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(master, TIOCSWINSZ, &ws);
}

termios PtyPair::Modes() const {
  termios t{};
  tcgetattr(terminal, &t);
  return t;
}

void PtyPair::CloseMaster() {
  if (master >= 0) close(master);
  // Keeps the destructor from closing the same number again after an early close.
  master = -1;
}

}  // namespace vel::test
