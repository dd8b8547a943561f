/*
 * Keeps one process-wide count of calls for each file operation and a list of armed faults. Arming
 * turns "nth from now" into an absolute count; DecideFileFault advances the count and looks for a
 * match. TakeDecidedFault adds the kill to that decision, and TakeFileFault reduces the result to
 * an errno.
 */
#include "platform/files/file_faults.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace vel {

namespace {
struct ArmedFault {
  FileOp op;
  int64_t atCall;  // the count of op at which it fires
  int err;
  size_t partialBytes;
  bool kill = false;
};

struct FaultState {
  std::array<int64_t, static_cast<size_t>(FileOp::kCount)> counts{};
  std::vector<ArmedFault> armed;
};

FaultState& State() {
  static FaultState state;
  return state;
}
}  // namespace

void InjectFileFault(FileOp op, int nth, int err, size_t partialBytes) {
  FaultState& s = State();
  // After three writes, nth 2 is stored as 5 and fires on the fifth write.
  s.armed.push_back({op, s.counts[static_cast<size_t>(op)] + nth, err, partialBytes});
}

void InjectFileKill(FileOp op, int nth) {
  FaultState& s = State();
  s.armed.push_back({op, s.counts[static_cast<size_t>(op)] + nth, 0, 0, true});
}

// Both go together, since armed faults are measured against the counts.
void ClearFileFaults() {
  State().counts.fill(0);
  State().armed.clear();
}

int64_t FileOpCount(FileOp op) { return State().counts[static_cast<size_t>(op)]; }

DecidedFault DecideFileFault(FileOp op) {
  FaultState& s = State();
  int64_t call = ++s.counts[static_cast<size_t>(op)];
  for (auto it = s.armed.begin(); it != s.armed.end(); ++it) {
    if (it->op != op || it->atCall != call) continue;
    const DecidedFault fault{it->err, it->partialBytes, it->kill};
    // A fault fires once; it was copied above because erasing invalidates the iterator.
    s.armed.erase(it);
    return fault;
  }
  return {};
}

void KillAtFault() { std::_Exit(kKilledAtFaultStatus); }  // no destructor, no flush: as killed

DecidedFault TakeDecidedFault(FileOp op) {
  const DecidedFault fault = DecideFileFault(op);
  if (fault.kill) KillAtFault();
  return fault;
}

int TakeFileFault(FileOp op, size_t* partialBytes) {
  const DecidedFault fault = TakeDecidedFault(op);
  // Without a fault the caller's partialBytes keeps its value.
  if (fault.err != 0 && partialBytes != nullptr) *partialBytes = fault.partialBytes;
  return fault.err;
}

}  // namespace vel
