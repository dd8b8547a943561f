#include "platform/files/pending_flush.h"

#include <cstddef>

#include "platform/core/run_time_error.h"
#include "platform/files/replace_steps.h"

namespace vel {

namespace {
constexpr size_t kFlushStackBytes = size_t{256} << 10;  // it only flushes
}  // namespace

PendingFlush::PendingFlush(RecordFile& f)
    : file_(f), stack_(1, kFlushStackBytes), fault_(DecideFileFault(FileOp::Sync)) {
  // A POSIX thread of a small stack: it only flushes (a std::thread would
  // free its state there, and the first free gives a thread a heap arena).
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) == 0) {
    if (!stack_.Give(attr, 0)) (void)pthread_attr_setstacksize(&attr, kFlushStackBytes);
    threaded_ = pthread_create(&thread_, &attr, &PendingFlush::Work, this) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!threaded_) Work(this);  // no thread to be had: the wait is the caller's
}

void* PendingFlush::Work(void* self) {
  auto& p = *static_cast<PendingFlush*>(self);
  if (!p.fault_.kill) p.err_ = SyncWith(p.file_.fd, p.fault_);
  return nullptr;
}

void PendingFlush::Wait() {
  if (waited_) return;
  if (threaded_) pthread_join(thread_, nullptr);
  waited_ = true;
  if (fault_.kill) KillAtFault();
}

void PendingFlush::Finish(const ErrorPlace& at) {
  Wait();
  if (err_ != 0) RaiseSystemError(err_, file_.path, at);
}

PendingFlush::~PendingFlush() { Wait(); }

}  // namespace vel
