// Curses on one terminal: set-up and restore in one place. The backend, the
// error handler's release of the display and the signal handlers' emergency
// restore all go through here, so the terminal is always put back.
#pragma once
#include <cstdio>
#include <string>
#include <termios.h>

struct screen;  // the curses SCREEN

namespace vel {

// What the terminal description says, read without starting curses (the
// usage screen must stay ordinary output on the normal screen).
struct TerminalTraits {
  bool known = false;       // the terminal type has a description
  bool addressable = false;  // it can put the cursor anywhere (cup): no screen is drawn without
  int colours = 0;          // 0 when it has none
  bool mouseReports = false;  // it describes xterm mouse reports (kmous)
};
TerminalTraits ProbeTerminal(const char* type, int outFd);

struct TerminalSession {
  ::screen* scr = nullptr;
  int inFd = -1, outFd = -1;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool colour = false;  // colour pairs are in use
  int colours = 0, colourPairs = 0;
  bool mouseOn = false;
  std::string shapeCap;  // DECSCUSR (terminfo Ss), empty when unknown
  bool shapeChanged = false;
  termios shellModes{};
  bool haveShellModes = false;
  bool suspended = false;  // left for a stop, to be resumed
  bool active() const { return scr != nullptr; }
};

// Starts curses on the terminal: enters the alternate screen, raw mode (no
// flow control, no signals and no other special characters: Ctrl+S, Ctrl+Q,
// Ctrl+C, Ctrl+Z and Ctrl+Backslash reach the program as keys), no echo, keypad
// mode, no typeahead interruption; colour when wanted and possible. type null
// means $TERM. False when the type is unknown.
bool StartSession(TerminalSession& s, const char* type, int inFd, int outFd, bool wantColour);
// Turns on the reporting of button 1 and 3 presses; true when the terminal
// reports them.
bool EnableMouse(TerminalSession& s);
// Leaves the alternate screen and restores every mode (cursor, shape, keypad,
// mouse reporting, terminal modes). Safe to call again.
void EndSession(TerminalSession& s);
// For a stop: the terminal as the shell had it (as EndSession leaves it),
// with curses kept for ResumeSession.
void SuspendSession(TerminalSession& s);
// After a stop or any continuation: the modes the shell has now are the ones
// to put back at the end; the program's modes and mouse reporting again. The
// caller draws the whole screen again.
void ResumeSession(TerminalSession& s);
// After a change of the window size: curses, which draws nothing, keeps
// the rows for the modes it puts back, and never draws its own copy of the
// screen at a later read of keys.
void TellCursesTheRows(TerminalSession& s, int rows);
// The size the terminal on fd reports; false where it cannot tell (a pipe).
bool TerminalWindowSize(int fd, int& height, int& width);
// Rings the terminal's bell (or flashes it where it has none).
void RingBell(TerminalSession& s);
// Writes bytes to the terminal at once, past curses (after its flush).
void WriteRaw(int fd, const std::string& bytes);

}  // namespace vel
