#include "platform/core/short_run_heap.h"

#include <malloc.h>

namespace vel {

void KeepHeapForShortRun() {
  // Each page taken fresh from the system costs a fault (several
  // microseconds on a virtual machine): an import of 799 cards measured 739
  // faults with these settings and 833 without, and a little less time, as
  // did an export.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
}

}  // namespace vel
