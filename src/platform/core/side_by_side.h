// Work cut into pieces that run at once, one thread for each piece.
#pragma once
#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/thread_stacks.h"

namespace vel {

// Runs job(0) .. job(count - 1) at once: job(0) on the calling thread, each
// other on a thread of its own, and returns when all have returned. A job
// must catch what it throws. A piece no thread can be had for runs on the
// calling thread after job(0).
void RunSideBySide(size_t count, const std::function<void(size_t)>& job);

// The threads of a RunSideBySide made ahead of their work, by another
// thread than the one that hands the work over: an import's reading threads
// are made by the thread that opens its data set while the main thread cuts
// the file into parts, and start on them the moment they are there. On a
// virtual machine each thread took the main thread 0.1 ms and more to make.
class SideCrew {
 public:
  SideCrew() = default;
  SideCrew(const SideCrew&) = delete;
  SideCrew& operator=(const SideCrew&) = delete;
  // Joins every thread made; one that was never handed a piece ends at once.
  ~SideCrew();

  // Makes up to count threads that wait for Run's pieces, kept off this
  // thread's processor. Once; none are made after Run has begun to end.
  void Make(size_t count) noexcept;
  // As RunSideBySide(count, job), on the threads made: the k-th made runs
  // job(k). A piece without a thread (fewer made, or Make not yet begun
  // when job(0) ends) runs here after job(0). Once.
  void Run(size_t count, const std::function<void(size_t)>& job);

 private:
  struct Member {
    SideCrew* crew;
    size_t piece;
  };
  static void* Serve(void* member);
  void CloseAndJoin();

  std::mutex lock_;
  std::condition_variable changed_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t pieces_ = 0;
  bool closed_ = false;  // no more threads are made, and one not handed a piece ends
  bool making_ = false;
  std::unique_ptr<Member[]> members_;
  std::vector<pthread_t> threads_;
  std::unique_ptr<ThreadStacks> stacks_;
};

// How many processors this process may run on (at least 1).
size_t ProcessorsToRunOn();

}  // namespace vel
