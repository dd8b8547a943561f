// The strings of the current terminal description (curses' cur_term) that
// the program sends itself, read once when the session starts.
#pragma once
#include <string>

namespace vel {

// A string capability; empty when the description has none.
std::string TerminalString(const char* name);

struct PaintStrings {
  std::string moveTo;  // cup
  std::string clear, reset, bold, blink, reverse, underline, dim;  // clear, sgr0, ...
  std::string resetColours;  // op
  std::string foreground, background;  // setaf, setab: ANSI colour order
  bool adapterOrder = false;  // only setf, setb: blue and red change places
  std::string hideCursor, showCursor;  // civis, cnorm
  std::string wrapOff, wrapOn;  // rmam, smam
  bool autoMargins = false;  // am: writing the last column moves on
  bool lateWrap = false;     // xenl: ... only at the next character
};
PaintStrings ReadPaintStrings();

}  // namespace vel
