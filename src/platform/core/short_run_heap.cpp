#include "platform/core/short_run_heap.h"

#include <malloc.h>

#include <vector>

namespace vel {

namespace {
bool gShortRun = false;
// Never freed, and reachable from here to its end.
std::vector<std::unique_ptr<internal::LeftForExit>>* gLeft = nullptr;
}  // namespace

void KeepHeapForShortRun() {
  // Each page taken fresh from the system costs a fault (several
  // microseconds on a virtual machine): an import of 799 cards measured 739
  // faults with these settings and 833 without, and a little less time, as
  // did an export.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
  gShortRun = true;
}

namespace internal {
bool InShortRun() { return gShortRun; }

void Keep(std::unique_ptr<LeftForExit> left) {
  if (gLeft == nullptr) gLeft = new std::vector<std::unique_ptr<LeftForExit>>;
  gLeft->push_back(std::move(left));
}
}  // namespace internal

}  // namespace vel
