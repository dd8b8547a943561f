/*
 * Reads capabilities from the terminfo entry that is current, so setupterm or set_term must have
 * selected the terminal first.
 */
#include "platform/terminal/internal/terminal_strings.h"

#include <curses.h>
#include <term.h>

namespace vel {

std::string TerminalString(const char* name) {
  const char* s = tigetstr(name);
  // Null means absent and -1 not a string capability; both become empty, so callers test only
  // that.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

PaintStrings ReadPaintStrings() {
  PaintStrings p;
  p.moveTo = TerminalString("cup");
  p.clear = TerminalString("clear");
  p.reset = TerminalString("sgr0");
  p.bold = TerminalString("bold");
  p.blink = TerminalString("blink");
  p.reverse = TerminalString("rev");
  p.underline = TerminalString("smul");
  p.dim = TerminalString("dim");
  p.resetColours = TerminalString("op");
  p.foreground = TerminalString("setaf");
  p.background = TerminalString("setab");
  // Both are replaced together, since the two pairs number colours differently: with adapterOrder,
  // colour 1 is sent as 4.
  if (p.foreground.empty() || p.background.empty()) {
    p.foreground = TerminalString("setf");
    p.background = TerminalString("setb");
    p.adapterOrder = true;
  }
  p.hideCursor = TerminalString("civis");
  p.showCursor = TerminalString("cnorm");
  p.wrapOff = TerminalString("rmam");
  p.wrapOn = TerminalString("smam");
  // tigetflag gives -1 for a name that is no flag.
  p.autoMargins = tigetflag("am") > 0;
  p.lateWrap = tigetflag("xenl") > 0;
  return p;
}

}  // namespace vel
