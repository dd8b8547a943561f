// Reads the terminal description alone, without starting curses: nothing is
// written and the terminal modes stay as they are. Kept apart because
// <term.h> defines macros named like ordinary words (lines, columns, bell).
#include <curses.h>
#include <term.h>

#include "platform/terminal/internal/terminal_strings.h"
#include "platform/terminal/terminal_session.h"

namespace vel {

namespace {
bool HasString(const char* cap) { return !TerminalString(cap).empty(); }
}  // namespace

TerminalTraits ProbeTerminal(const char* type, int outFd) {
  TerminalTraits t;
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(type, outFd, &err) != OK) return t;
  t.known = true;
  t.addressable = HasString("cup");
  t.colours = tigetnum("colors") > 0 ? tigetnum("colors") : 0;
  t.mouseReports = HasString("kmous");
  del_curterm(cur_term);
  if (before != nullptr) set_curterm(before);
  return t;
}

}  // namespace vel
