// The resident-service layer: what the program asks of it to stay in memory,
// to pop up on the hot key and to answer a second copy that starts.
//
// On Linux the layer lives inside tmux (3.2 or later): the resident copy is a
// daemon that keeps the whole program state, tmux binds the hot key to a
// pop-up that runs a small client, and the client hands its terminal to the
// daemon over a Unix socket. A starting copy asks the daemon through the same
// socket whether a copy runs there. Outside tmux there is no layer
// (OpenResidentLayer gives none).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/environment.h"
#include "platform/core/io.h"

namespace vel {

// What the question to this tmux server's socket found.
enum class RunningCopy { None, Found };

// What woke a copy asleep.
enum class WokenBy {
  HotKey,     // a pop-up: the display is its terminal
  CopyAsked,  // a starting copy asked whether one runs; the display shows nothing
};

// What EndResident did.
enum class Removal { Removed, Refused };

enum class ResidentPhase {
  Starting,  // not resident yet: errors go to the user's own terminal
  Asleep,    // resident, waiting in Sleep (or answering a request)
  Active,    // resident, popped up on a terminal of its own
};

class ResidentLayer {
 public:
  virtual ~ResidentLayer() = default;

  // The hot key as three bytes: shift bits that must be set, the scan code,
  // shift bits to ignore (two bytes: none ignored). Only recorded here; any
  // other length is run-time error 5.
  virtual void SetHotKey(std::string_view spec) = 0;
  // Asks this tmux server's socket whether a copy of the program is
  // resident there. From this question on the starts' lock is held, until
  // this copy has bound its hot key or ends, so that two starts at once
  // never both install.
  virtual RunningCopy FindRunningCopy() = 0;
  // The first call goes resident: the display is given back, the starting
  // process ends with status 0 (ProgramEnd) and the copy lives on, asleep.
  // Every return is an activation. On the hot key display is the pop-up's
  // terminal; when a starting copy asks, display shows nothing, and that
  // copy hears that one runs at the next call. Failing to go resident is
  // run-time error 5, with nothing left resident or bound.
  virtual WokenBy Sleep(Io*& display) = 0;
  // Removes the resident copy while the hot key still leads to it: the saved
  // binding back, the socket gone, for the program to end. Refused, the copy
  // stays resident and sleeps again.
  virtual Removal EndResident() = 0;
  virtual ResidentPhase Phase() const = 0;
  // After the error window of an uncaught error: in a pop-up, waits for a
  // key before it closes; asleep, with no terminal, tells tmux's message line.
  virtual void ShowUncaughtError(int number, long address) = 0;
};

// The layer of this process: inside tmux 3.2 or later, else none.
std::unique_ptr<ResidentLayer> OpenResidentLayer(const Environment& env);

}  // namespace vel
