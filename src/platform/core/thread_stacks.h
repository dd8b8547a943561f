// Stacks for the threads a caller makes and joins itself, mapped in one
// piece, each with a guard page below it. A thread on a stack of its
// library's hands the stack's pages back as it ends (madvise), which stops
// every other processor running the process until each has dropped them;
// a thread on a stack given here ends without that. The stacks go together
// once all are joined, or with the process in a short run
// (KeepHeapForShortRun).
#pragma once
#include <pthread.h>

#include <cstddef>

namespace vel {

class ThreadStacks {
 public:
  // count stacks of bytes each (0: the size a thread gets by default).
  ThreadStacks(size_t count, size_t bytes = 0);
  ThreadStacks(const ThreadStacks&) = delete;
  ThreadStacks& operator=(const ThreadStacks&) = delete;
  // Only once every thread given a stack has been joined.
  ~ThreadStacks();

  // attr set to stack k; false, and attr left as it is, when there is none
  // (the mapping failed): the thread then takes one of its library's.
  bool Give(pthread_attr_t& attr, size_t k) const;

 private:
  char* base_ = nullptr;
  size_t each_ = 0;  // a stack and its guard page
  size_t count_ = 0;
};

}  // namespace vel
