// Turns what the terminal sends into the key model and mouse presses.
//
// Keys come from curses in keypad mode (so every terminal type's own
// sequences are known from its description), then: ordinary keys as one
// character, the extended keys as 0 and a scan code, Backspace 8 for ^H, ^?
// and the backspace key, Enter 13 for CR, LF and the keypad's Enter. A typed
// character beyond ASCII becomes its code page 437 code, or a Foreign key
// where it has none. A sequence that means nothing here is dropped whole: after an
// ESC with more bytes right behind it, the rest is taken by the grammar of
// CSI, SS3 and Alt sequences, so no screen ever sees Esc followed by letters.
#pragma once
#include <vector>

#include "platform/core/io.h"
#include "platform/core/key.h"
#include "platform/terminal/terminal_session.h"

namespace vel {

struct InputEvent {
  enum Kind : uint8_t { KeyIn, PressIn, ResizeIn };
  Kind kind = KeyIn;
  Key key;
  MouseButton button = MouseButton::Left;
  int row = 0, column = 0;  // the 1-based cell of a press
  bool operator==(const InputEvent&) const = default;

  static InputEvent OfKey(Key k) { return InputEvent{KeyIn, k, MouseButton::Left, 0, 0}; }
  static InputEvent OfPress(MouseButton b, int row, int column) {
    return InputEvent{PressIn, {}, b, row, column};
  }
};

struct KeyDecoder {
  ::screen* scr = nullptr;
  int inFd = -1;
  int shiftF10[2] = {0, 0};  // the curses codes Shift+F10 arrives as
  int escapeDelayMs = 25;     // how long curses waits after an ESC for the rest
  int sequenceGapMs = 25;     // how long the rest of a begun sequence may take
};

// Prepares decoding on a started session's screen: a short escape delay, so
// Esc itself is not slow to arrive; the sequences its terminal
// description may lack (Shift+F10 as xterm and tmux send it, the other common
// forms of the cursor keys) are added.
void InitKeyDecoder(KeyDecoder& d, const TerminalSession& s);
// Decodes everything that is there now, without waiting for more (a sequence
// already begun is completed or dropped whole).
void DecodeAvailable(KeyDecoder& d, std::vector<InputEvent>& out);

}  // namespace vel
