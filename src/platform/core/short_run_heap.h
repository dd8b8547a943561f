// The heap of a program that runs for one command and exits (the
// converter): its buffers are not handed back to the system along the way,
// and what the command is done with is left for the process's end.
#pragma once
#include <memory>
#include <utility>

namespace vel {

// Buffers up to 1 MiB (a data file's records, a file read whole, the text
// of an export to a file) come from the heap, not from a mapping of their
// own that is unmapped again when they go; and the heap gives back only
// more than 4 MiB at its top, not the pages the next buffer would take
// fresh. Larger buffers (a file made to blow a reader up) are still mapped
// and given back, so the peak stays as it was. Call first thing in main.
void KeepHeapForShortRun();

namespace internal {
struct LeftForExit {
  virtual ~LeftForExit() = default;
};
template <typename T>
struct LeftValue final : LeftForExit {
  explicit LeftValue(T&& v) : value(std::move(v)) {}
  T value;
};
// Kept where the leak checker of a sanitizer build still sees it: a short
// run's leftovers are not leaks.
void Keep(std::unique_ptr<LeftForExit> left);
bool InShortRun();
}  // namespace internal

// After KeepHeapForShortRun: done (moved from) is kept until the process
// ends, whose end takes the whole heap back at once; freeing an import's
// hundreds of strings and nodes one by one cost it 0.3 ms. Without it (the
// tests, the program) done is left as it is, to be freed as usual.
template <typename T>
void LeaveForExit(T& done) {
  if (internal::InShortRun()) internal::Keep(std::make_unique<internal::LeftValue<T>>(std::move(done)));
}

}  // namespace vel
