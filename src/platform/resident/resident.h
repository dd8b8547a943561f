// The resident-service layer: what the program asks of it to stay in memory,
// to pop up on the hot key and to answer a second copy that starts.
//
// On Linux the layer lives inside tmux (3.2 or later): the resident copy is a
// daemon that keeps the whole program state, tmux binds the hot key to a
// pop-up that runs a small client, and the client hands its terminal to the
// daemon over a Unix socket. A starting copy asks the daemon through the same
// socket, with the multiplex request in the ten-word InterruptBlock. Outside
// tmux there is no layer (OpenResidentLayer gives none).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/environment.h"
#include "platform/core/io.h"

namespace vel {

// Ten 16-bit words in this order: flags, AX, BX, CX, DX, SI, DI, BP, DS, ES.
struct InterruptBlock {
  static constexpr int kWords = 10;
  uint16_t flags = 0, ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
  bool operator==(const InterruptBlock&) const = default;
};

// Where the image goes while resident. Linux pages memory itself, which
// counts as expanded memory being there: no swap file is ever written.
enum class SwapPolicy { ExpandedElseSwapFile };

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
  // The AX and DX of the multiplex request the resident copy answers. Only
  // recorded here.
  virtual void SetMultiplexId(uint16_t requestAx, uint16_t requestDx) = 0;
  // Interrupt 2Fh reaches a resident copy: with its answer, AX to ES and the
  // flags come back in block; without one block stays as it was. Other
  // interrupts have no handler here and leave block alone.
  virtual void CallInterrupt(int number, InterruptBlock& block) = 0;
  // The first call goes resident: the display is given back, the starting
  // process ends with status 0 (ProgramEnd) and the copy lives on, asleep.
  // Every return is an activation. On the hot key, block is as it was and
  // display is the pop-up's terminal; on a multiplex request block holds the
  // requester's words and display shows nothing. The requester gets back the
  // block as it stands at the next call. Failing to go resident is run-time
  // error 5, with nothing left resident or bound.
  virtual void Sleep(SwapPolicy policy, const std::string& swapFilePath, InterruptBlock& block,
                     Io*& display) = 0;
  // Removes the resident copy while the hot key still leads to it: the saved
  // binding back, the socket gone; true then, and the program ends. False
  // when it refuses: the copy stays resident and sleeps again.
  virtual bool EndResident() = 0;
  virtual ResidentPhase Phase() const = 0;
  // After the error window of an uncaught error: in a pop-up, waits for a
  // key before it closes; asleep, with no terminal, tells tmux's message line.
  virtual void ShowUncaughtError(int number, long address) = 0;
};

// The layer of this process: inside tmux 3.2 or later, else none.
std::unique_ptr<ResidentLayer> OpenResidentLayer(const Environment& env);

}  // namespace vel
