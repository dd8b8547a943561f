#include "platform/core/side_by_side.h"

#include <sched.h>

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

// The attributes of threads kept off the processor of the thread that
// makes them. A new thread is put on the processor of its maker, and on a
// virtual machine the maker is seldom moved to an idle one: the two took
// turns on one processor.
class KeptOffHere {
 public:
  KeptOffHere() {
    cpu_set_t others;
    const bool keepOff = sched_getaffinity(0, sizeof others, &others) == 0 && CPU_COUNT(&others) > 1;
    if (keepOff) {
      const int here = sched_getcpu();
      if (here >= 0 && here < CPU_SETSIZE) CPU_CLR(here, &others);
    }
    have_ = pthread_attr_init(&attr_) == 0;
    if (have_ && keepOff) pthread_attr_setaffinity_np(&attr_, sizeof others, &others);
  }
  KeptOffHere(const KeptOffHere&) = delete;
  KeptOffHere& operator=(const KeptOffHere&) = delete;
  ~KeptOffHere() {
    if (have_) pthread_attr_destroy(&attr_);
  }

  // A thread made on stack k of stacks; false when none can be had.
  bool Make(pthread_t& t, const ThreadStacks& stacks, size_t k, void* (*run)(void*), void* arg) {
    if (have_) stacks.Give(attr_, k);
    // Without the processors named, when they are what the system refuses.
    return pthread_create(&t, have_ ? &attr_ : nullptr, run, arg) == 0 ||
           (have_ && pthread_create(&t, nullptr, run, arg) == 0);
  }

 private:
  pthread_attr_t attr_;
  bool have_ = false;
};
}  // namespace

void RunSideBySide(size_t count, const std::function<void(size_t)>& job) {
  const ThreadStacks stacks(count > 1 ? count - 1 : 0);
  std::vector<Piece> pieces(count);
  std::vector<pthread_t> threads;
  threads.reserve(count);
  size_t runHere = count;  // the first piece no thread was had for
  {
    KeptOffHere made;
    for (size_t k = 1; k < count; ++k) {
      pieces[k] = {&job, k};
      pthread_t t;
      if (!made.Make(t, stacks, k - 1, RunPiece, &pieces[k])) {
        runHere = k;
        break;
      }
      threads.push_back(t);
    }
  }
  if (count > 0) job(0);
  for (size_t k = runHere; k < count; ++k) job(k);
  for (pthread_t t : threads) pthread_join(t, nullptr);
}

void SideCrew::Make(size_t count) noexcept {
  {
    const std::lock_guard<std::mutex> held(lock_);
    if (closed_ || making_ || members_ != nullptr || count == 0) return;
    making_ = true;
  }
  try {
    members_ = std::make_unique<Member[]>(count);
    threads_.reserve(count);
    stacks_ = std::make_unique<ThreadStacks>(count);
    KeptOffHere made;
    for (size_t k = 0; k < count; ++k) {
      {
        const std::lock_guard<std::mutex> held(lock_);
        if (closed_) break;
      }
      members_[k] = {this, k + 1};
      pthread_t t;
      if (!made.Make(t, *stacks_, k, Serve, &members_[k])) break;
      const std::lock_guard<std::mutex> held(lock_);
      threads_.push_back(t);
    }
  } catch (...) {
    // Fewer threads: the pieces without one run on Run's caller.
  }
  {
    const std::lock_guard<std::mutex> held(lock_);
    making_ = false;
  }
  changed_.notify_all();
}

void* SideCrew::Serve(void* m) {
  const Member& member = *static_cast<const Member*>(m);
  SideCrew& crew = *member.crew;
  const std::function<void(size_t)>* job = nullptr;
  size_t pieces = 0;
  {
    std::unique_lock<std::mutex> held(crew.lock_);
    crew.changed_.wait(held, [&crew] { return crew.job_ != nullptr || crew.closed_; });
    job = crew.job_;
    pieces = crew.pieces_;
  }
  if (job != nullptr && member.piece < pieces) (*job)(member.piece);
  return nullptr;
}

void SideCrew::Run(size_t count, const std::function<void(size_t)>& job) {
  {
    const std::lock_guard<std::mutex> held(lock_);
    job_ = &job;
    pieces_ = count;
  }
  changed_.notify_all();
  if (count > 0) job(0);
  size_t made = 0;
  {
    std::unique_lock<std::mutex> held(lock_);
    closed_ = true;
    changed_.wait(held, [this] { return !making_; });
    made = threads_.size();
  }
  for (size_t k = made + 1; k < count; ++k) job(k);
  CloseAndJoin();
}

void SideCrew::CloseAndJoin() {
  std::vector<pthread_t> threads;
  {
    std::unique_lock<std::mutex> held(lock_);
    closed_ = true;
    changed_.notify_all();
    changed_.wait(held, [this] { return !making_; });
    threads.swap(threads_);
  }
  for (pthread_t t : threads) pthread_join(t, nullptr);
}

SideCrew::~SideCrew() { CloseAndJoin(); }

size_t ProcessorsToRunOn() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

}  // namespace vel
