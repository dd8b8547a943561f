#include "platform/terminal/terminal_session.h"

#include <cerrno>
#include <cstdlib>
#include <curses.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal/internal/terminal_strings.h"
#include "platform/terminal/signals.h"

namespace vel {

namespace {
// The width curses is told (see NewCursesScreen).
constexpr int kCursesColumns = 1;
// DECSCUSR's "terminal default" shape, for terminals without Se.
constexpr int kDefaultShape = 0;

std::string MouseOffSequence() {
  const std::string xm = TerminalString("XM");
  if (!xm.empty()) return tiparm(xm.c_str(), 0);
  return "\033[?1000l";
}

// Everything endwin would put back, as bytes a signal handler can write.
std::string EmergencyRestoreBytes(const TerminalSession& s) {
  std::string b;
  if (s.mouseOn) b += MouseOffSequence();
  b += TerminalString("sgr0");
  b += TerminalString("rmkx");
  b += TerminalString("cnorm");
  if (s.shapeChanged) {
    const std::string se = TerminalString("Se");
    b += !se.empty() ? se : std::string(tiparm(s.shapeCap.c_str(), kDefaultShape));
  }
  b += TerminalString("rmcup");
  return b;
}

void ArmEmergencyRestore(const TerminalSession& s) {
  signals::ArmRestore(s.outFd, EmergencyRestoreBytes(s), s.haveShellModes ? &s.shellModes : nullptr);
}

void SetModes() {
  // Every code is a key: raw mode takes flow control (IXON), the signal
  // characters (ISIG) and the other special characters (IEXTEN) away.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // An update cut short by pending input would stay half drawn: the screen
  // is only handed over again when it changes.
  typeahead(-1);
}

// Curses draws nothing (the frames are written past it), so it is told
// that the terminal is one column wide: its three copies of the screen
// then take a column each instead of a whole screen, made and cleared at
// every start. The rows are the terminal's own: curses sends them as the
// scrolling region and goes to the last one at the end.
::screen* NewCursesScreen(const char* type, const TerminalSession& s) {
  int rows = 0, columns = 0;
  if (!TerminalWindowSize(s.outFd, rows, columns)) {
    // The window size comes from the terminal, not from LINES and COLUMNS
    // that may have been exported for another size; only where the
    // terminal cannot tell (a pipe) do they count.
    use_env(TRUE);
    use_tioctl(TRUE);
    return newterm(type, s.out, s.in);
  }
  // Curses reads the size it is told from LINES and COLUMNS; they are put
  // back at once, for whatever the program starts later.
  const char* lines = std::getenv("LINES");
  const char* exported = std::getenv("COLUMNS");
  const std::string savedLines = lines ? lines : "", savedColumns = exported ? exported : "";
  setenv("LINES", std::to_string(rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(kCursesColumns).c_str(), 1);
  use_env(TRUE);
  use_tioctl(FALSE);
  ::screen* scr = newterm(type, s.out, s.in);
  if (lines) setenv("LINES", savedLines.c_str(), 1); else unsetenv("LINES");
  if (exported) setenv("COLUMNS", savedColumns.c_str(), 1); else unsetenv("COLUMNS");
  return scr;
}

void SetColours(TerminalSession& s, bool wantColour) {
  s.colour = false;
  if (!wantColour || !has_colors() || start_color() != OK) return;
  s.colours = COLORS;
  s.colourPairs = COLOR_PAIRS;
  s.colour = s.colours >= 8 && s.colourPairs > 1;
}
}  // namespace

bool StartSession(TerminalSession& s, const char* type, int inFd, int outFd, bool wantColour) {
  if (s.active()) return true;
  signals::Install();  // before curses, which would otherwise put in its own
  s.inFd = inFd;
  s.outFd = outFd;
  s.haveShellModes = tcgetattr(outFd, &s.shellModes) == 0;
  // Own descriptors for curses, so closing its streams leaves ours open.
  s.in = fdopen(dup(inFd), "r");
  s.out = fdopen(dup(outFd), "w");
  if (s.in == nullptr || s.out == nullptr) {
    EndSession(s);
    return false;
  }
  s.scr = NewCursesScreen(type, s);
  if (s.scr == nullptr) {
    EndSession(s);
    return false;
  }
  set_term(s.scr);
  SetModes();
  SetColours(s, wantColour);
  s.shapeCap = TerminalString("Ss");
  // Curses never draws: the frames are written past it. A read of keys
  // before the first frame (a key typed ahead) must not make it send a
  // blank screen of its own.
  untouchwin(stdscr);
  // The modes curses has set must reach the terminal before any frame, not
  // at some later update. Hiding the cursor until the first frame places
  // it sends them; where it cannot be hidden, an update with nothing to
  // draw does.
  if (curs_set(0) == ERR) {
    clearok(curscr, FALSE);
    clearok(newscr, FALSE);
    doupdate();
  }
  ArmEmergencyRestore(s);
  return true;
}

bool EnableMouse(TerminalSession& s) {
  if (!s.active()) return false;
  if (s.mouseOn) return true;
  set_term(s.scr);
  const std::string reportStart = TerminalString("kmous");
  if (reportStart.empty()) return false;
  mouseinterval(0);  // no clicks put together from press and release
  // Every button event is asked for, though only presses of buttons 1 and 3
  // are used: curses waits for input, despite no-delay mode, after a report
  // outside its mask (the release that follows every press).
  const mmask_t got = mousemask(ALL_MOUSE_EVENTS, nullptr);
  s.mouseOn = (got & (BUTTON1_PRESSED | BUTTON3_PRESSED)) != 0;
  // Curses keeps only the last of the reports that arrive together, so two
  // presses of a double click could count as one: the reports reach the key
  // decoder as bytes instead, which takes each of them.
  if (s.mouseOn) define_key(reportStart.c_str(), 0);
  ArmEmergencyRestore(s);
  return s.mouseOn;
}

namespace {
// Everything back as the shell had it; curses itself stays.
void LeaveCurses(TerminalSession& s) {
  set_term(s.scr);
  if (s.mouseOn) mousemask(0, nullptr);
  // The frames are the program's own: curses believes the terminal is in
  // its plain style, so the shell is given it here.
  WriteRaw(s.outFd, TerminalString("sgr0") + TerminalString("op"));
  // Curses clears the last row as it leaves; told one column, it would
  // write that row's one cell by inserting a character, which shifts the
  // row on the terminal (a tmux pop-up passes the insert on to the client).
  // It is given the real width first.
  int rows = 0, columns = 0;
  if (TerminalWindowSize(s.outFd, rows, columns) && is_term_resized(rows, columns)) resize_term(rows, columns);
  curs_set(1);
  endwin();
  // The cursor as the shell wants it, whatever curses believes it showed.
  std::string cursor = TerminalString("cnorm");
  if (s.shapeChanged) {
    const std::string se = TerminalString("Se");
    cursor += !se.empty() ? se : std::string(tiparm(s.shapeCap.c_str(), kDefaultShape));
  }
  WriteRaw(s.outFd, cursor);
  if (s.haveShellModes) tcsetattr(s.outFd, TCSADRAIN, &s.shellModes);
  signals::DisarmRestore();
}
}  // namespace

void SuspendSession(TerminalSession& s) {
  if (!s.active() || s.suspended) return;
  LeaveCurses(s);
  s.suspended = true;
}

void ResumeSession(TerminalSession& s) {
  if (!s.active()) return;
  set_term(s.scr);
  // Only a terminal that was given back holds the shell's modes now; one
  // stopped from outside (SIGSTOP) may still hold the program's. Either way
  // curses takes it again as after a shell escape (the alternate screen,
  // keypad and mouse modes) at the next update.
  if (s.suspended)
    s.haveShellModes = tcgetattr(s.outFd, &s.shellModes) == 0;
  else
    endwin();
  s.suspended = false;
  reset_prog_mode();
  SetModes();
  if (s.mouseOn) mousemask(ALL_MOUSE_EVENTS, nullptr);
  // Curses puts back the alternate screen and its modes at an update; it
  // has nothing of its own to draw, and the caller's frame follows.
  doupdate();
  ArmEmergencyRestore(s);
}

void EndSession(TerminalSession& s) {
  if (s.scr != nullptr) {
    if (!s.suspended) LeaveCurses(s);
    s.suspended = false;
    delscreen(s.scr);
    s.scr = nullptr;
  }
  if (s.in) fclose(s.in);
  if (s.out) fclose(s.out);
  s.in = s.out = nullptr;
  s.mouseOn = false;
  s.shapeChanged = false;
}

bool TerminalWindowSize(int fd, int& rows, int& columns) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  columns = ws.ws_col;
  return true;
}

void TellCursesTheRows(TerminalSession& s, int rows) {
  if (!s.active()) return;
  set_term(s.scr);
  if (is_term_resized(rows, kCursesColumns)) resize_term(rows, kCursesColumns);
  untouchwin(stdscr);
}

void RingBell(TerminalSession& s) {
  if (!s.active()) return;
  set_term(s.scr);
  beep();
}

void WriteRaw(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone: nothing more can be shown
    }
  }
}

}  // namespace vel
