// The program's side of the resident-service layer: the layer in use (none
// outside tmux, and in tests that do not give one) and the InterruptBlock
// through which the program talks to it.
#pragma once
#include "platform/resident/resident.h"

namespace vel {

struct ResidentState {
  ResidentLayer* layer = nullptr;  // owned by the program entry
  InterruptBlock block;            // InterruptBlock: every word starts as 0
};

}  // namespace vel
