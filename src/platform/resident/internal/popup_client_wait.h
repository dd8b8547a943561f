// The pop-up client's wait while the resident copy has its terminal: it
// passes window-size changes on, and watches that the copy is there. The
// copy has started when it has taken the terminal out of line mode (curses
// does that before it draws); from then on it answers a ping every second.
// A copy that has not started within 2 seconds, or leaves a ping without an
// answer for 2 seconds (stopped, or gone without closing), is given up.
#pragma once

namespace vel {

enum class CopyWait {
  Done,        // the copy is done, busy, or has closed the connection
  NotStarted,  // it never started drawing
  NoAnswer,    // it stopped answering
};

inline constexpr int kStartWaitMs = 2000, kPingEveryMs = 1000, kPingAnswerMs = 2000;

// fd: the connection; resizeRead: the pipe SIGWINCH writes to (-1: none);
// terminal: the pop-up's terminal, shared with the copy.
CopyWait WaitForTheCopy(int fd, int resizeRead, int terminal);

}  // namespace vel
