#include "platform/core/side_by_side.h"

#include <pthread.h>
#include <sched.h>

#include <vector>

#include "platform/core/thread_stacks.h"

namespace vel {

namespace {
struct Piece {
  const std::function<void(size_t)>* job;
  size_t index;
};

void* RunPiece(void* p) {
  const Piece& piece = *static_cast<const Piece*>(p);
  (*piece.job)(piece.index);
  return nullptr;
}
}  // namespace

void RunSideBySide(size_t count, const std::function<void(size_t)>& job) {
  // A new thread is put on the processor of the thread that makes it, and
  // on a virtual machine the maker is seldom moved to an idle one: the two
  // took turns on one processor. Each thread is kept off the caller's.
  cpu_set_t others;
  const bool keepOff = sched_getaffinity(0, sizeof others, &others) == 0 && CPU_COUNT(&others) > 1;
  if (keepOff) {
    const int here = sched_getcpu();
    if (here >= 0 && here < CPU_SETSIZE) CPU_CLR(here, &others);
  }
  pthread_attr_t attr;
  const bool haveAttr = pthread_attr_init(&attr) == 0;
  if (haveAttr && keepOff) pthread_attr_setaffinity_np(&attr, sizeof others, &others);
  const ThreadStacks stacks(count > 1 ? count - 1 : 0);
  std::vector<Piece> pieces(count);
  std::vector<pthread_t> threads;
  threads.reserve(count);
  size_t runHere = count;  // the first piece no thread was had for
  for (size_t k = 1; k < count; ++k) {
    pieces[k] = {&job, k};
    pthread_t t;
    if (haveAttr) stacks.Give(attr, k - 1);
    // Without the processors named, when they are what the system refuses.
    if (pthread_create(&t, haveAttr ? &attr : nullptr, RunPiece, &pieces[k]) != 0 &&
        (!haveAttr || pthread_create(&t, nullptr, RunPiece, &pieces[k]) != 0)) {
      runHere = k;
      break;
    }
    threads.push_back(t);
  }
  if (haveAttr) pthread_attr_destroy(&attr);
  if (count > 0) job(0);
  for (size_t k = runHere; k < count; ++k) job(k);
  for (pthread_t t : threads) pthread_join(t, nullptr);
}

size_t ProcessorsToRunOn() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

}  // namespace vel
