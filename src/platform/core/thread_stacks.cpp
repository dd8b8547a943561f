#include "platform/core/thread_stacks.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/core/short_run_heap.h"

namespace vel {

namespace {
size_t PageBytes() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

size_t DefaultStackBytes() {
  pthread_attr_t attr;
  size_t bytes = 0;
  if (pthread_attr_init(&attr) == 0) {
    (void)pthread_attr_getstacksize(&attr, &bytes);
    pthread_attr_destroy(&attr);
  }
  return bytes != 0 ? bytes : size_t{8} << 20;
}
}  // namespace

ThreadStacks::ThreadStacks(size_t count, size_t bytes) {
  if (count == 0) return;
  const size_t page = PageBytes();
  if (bytes == 0) bytes = DefaultStackBytes();
  each_ = (bytes + page - 1) / page * page + page;
  // Reserved, not committed: a thread's stack takes pages only as it goes
  // down, as one of its library's does.
  void* at = mmap(nullptr, each_ * count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                  -1, 0);
  if (at == MAP_FAILED) return;
  base_ = static_cast<char*>(at);
  count_ = count;
  // A thread that runs off its stack stops at the guard below it, not in
  // the stack of another.
  for (size_t k = 0; k < count_; ++k) {
    if (mprotect(base_ + k * each_, page, PROT_NONE) != 0) {
      munmap(base_, each_ * count_);
      base_ = nullptr;
      count_ = 0;
      return;
    }
  }
}

ThreadStacks::~ThreadStacks() {
  // Unmapping them drops what the processors that ran the threads still
  // hold of the process, and it waits for each of them (on a virtual
  // machine, for an idle one to be woken): a short run leaves that to its
  // exit, which does it once for all (an import measured 1 to 4% faster).
  if (base_ != nullptr && !internal::InShortRun()) munmap(base_, each_ * count_);
}

bool ThreadStacks::Give(pthread_attr_t& attr, size_t k) const {
  if (k >= count_) return false;
  const size_t page = PageBytes();
  return pthread_attr_setstack(&attr, base_ + k * each_ + page, each_ - page) == 0;
}

}  // namespace vel
