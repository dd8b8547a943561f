// The program's side of the resident-service layer: the layer in use (none
// outside tmux, and in tests that do not give one).
#pragma once
#include "platform/resident/resident.h"

namespace vel {

struct ResidentState {
  ResidentLayer* layer = nullptr;  // owned by the program entry
};

}  // namespace vel
