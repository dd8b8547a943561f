// The machine under the program: screen memory, keyboard, mouse, clock and
// speaker. Two backends sit behind it: the terminal (ncurses) and the scripted
// one that tests drive with keys, presses and virtual time.
//
// Nothing here ever waits unless asked, as the screens expect, yet the program
// never spins: when a poll finds nothing, the one before it found nothing too,
// and nothing was drawn in between, the screen is presented and the backend
// sleeps until input arrives. Only a loop that read the clock since its last
// poll (a timed wait of its own) is woken after a slice of about 100 ms, so
// that it ends on time; a screen that waits for nothing but a key sleeps
// without waking at all.
//
// The screen reaches the display only when the program is about to wait (or
// asks for it during long work): a frame replaced before the next wait, such
// as the title box with a key typed ahead, is never sent.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/key.h"
#include "platform/core/text_screen.h"

namespace vel {

enum class MouseButton { Left = 0, Right = 1 };

// A row of the text screen for the normal screen: code page 437 characters
// and their attribute bytes, one of each per cell.
struct NormalRow {
  std::string chars, attrs;
  bool operator==(const NormalRow&) const = default;
};
// The characters of the rows, trailing blanks dropped, each row ended by a new line.
std::string PlainNormalText(const std::vector<NormalRow>& rows);

// Presses of one button counted since the last query, and the text cell of
// the last of them (row and column 0 when there was none).
struct PressInfo {
  int count = 0;
  int row = 0;
  int column = 0;
};

// Why the program waits, which the scripted backend needs to know: only an
// idle wait with nothing left in the script is a test that can never end.
enum class WaitKind {
  Idle,      // nothing to do until input comes
  ForInput,  // a wait with a deadline that input ends early
  Pause,     // a wait that no input cuts short; input is still collected
};

class Io {
 public:
  static constexpr int64_t kIdleSliceMs = 100;
  static constexpr int64_t kUntilInput = -1;  // a wait without a time limit
  virtual ~Io() = default;

  TextScreen screen;

  // Keyboard -------------------------------------------------------------
  Key ReadKey();      // the next key, or none; never waits
  bool KeyPending();  // whether a key waits, without taking it
  void DropPendingInput(bool includingMouse);  // drains what is there now

  // Mouse ----------------------------------------------------------------
  virtual int MouseButtonsAvailable() = 0;  // 3 when presses are reported, else 0
  // A display without colour (the monochrome adapter): start-up picks VideoSegment by it.
  virtual bool IsMonochrome() { return false; }
  PressInfo TakePresses(MouseButton b);     // never waits
  void DropPresses();                       // forget the counted presses, no poll
  // The pointer's range in text cells, limits in either order; a press
  // outside it is dropped (a confined pointer could never have made it).
  void SetMouseColumns(int a, int b);
  void SetMouseRows(int a, int b);

  // Time -----------------------------------------------------------------
  int64_t NowMs() {
    clockRead_ = true;
    return Clock();
  }
  void Pause(int64_t ms);           // a wait no key cuts short; input is still collected
  bool WaitForKey(int64_t maxMs);   // until a key is pending (not taken) or time is up
  void Present();                   // hand the screen to the display now (long work)

  // Sound ----------------------------------------------------------------
  virtual void PlayTone(int hz, double ticks) = 0;  // silent on a terminal
  virtual void Bell() = 0;

  // The normal (shell) screen: ordinary output such as the usage text, and
  // the error window's rows after the program has let go of the display.
  virtual void WriteNormal(std::string_view cp437Text) = 0;
  // Rows of cells for the normal screen in their colours, each from column 1
  // and followed by a new line (the error window kept in sight after the
  // end). Where colours cannot be shown, the characters alone, trailing
  // blanks dropped (normal_rows.cpp).
  virtual void WriteNormalRows(const std::vector<NormalRow>& rows);
  // One line for standard error as it stands (a line end is added); the
  // caller has made what came from outside in it printable.
  virtual void WriteErrorLine(std::string_view text) = 0;
  // Give the display back (leave the alternate screen, restore the modes).
  virtual void ReleaseDisplay() = 0;
  // The cursor on the user's screen when the program started (1-based).
  virtual int StartCursorRow() { return 1; }
  virtual int StartCursorColumn() { return 1; }

 protected:
  // Backends: read the input that is there and hand it on with DeliverKey and
  // DeliverPress. With waitMs > 0, wait up to that long: until input arrives
  // (Idle, ForInput) or the whole time (Pause); with kUntilInput, until input
  // arrives however long that takes.
  virtual void Pump(int64_t waitMs, WaitKind kind) = 0;
  virtual void Show(const TextScreen& s) = 0;
  virtual int64_t Clock() = 0;
  // The program is about to wait for a key: from here on the backend reads
  // input (a key typed ahead ends the wait before anything is presented).
  virtual void GetReadyForInput() {}

  void DeliverKey(Key k) { keys_.push_back(k); }
  void DeliverPress(MouseButton b, int row, int column);

 private:
  void NoteEmptyPoll();

  std::deque<Key> keys_;
  PressInfo presses_[2];
  int colMin_ = 1, colMax_ = TextScreen::kCols, rowMin_ = 1, rowMax_ = TextScreen::kRows;
  bool lastPollEmpty_ = false;
  bool clockRead_ = false;  // since the last poll: the polling loop keeps time
  TextScreen atLastEmptyPoll_;
};

}  // namespace vel
