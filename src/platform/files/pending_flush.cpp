#include "platform/files/pending_flush.h"

#include <new>

#include "platform/files/file_thread.h"
#include "platform/files/replace_steps.h"

namespace vel {

struct PendingFlush::Flusher {
  pthread_t thread{};
};

PendingFlush::PendingFlush(const RecordFile& f) : fd_(f.fd), path_(f.path), fault_(DecideFileFault(FileOp::Sync)) {
  try {
    flusher_ = std::make_unique<Flusher>();
  } catch (const std::bad_alloc&) {
  }
  if (flusher_ == nullptr || !StartFileThread(flusher_->thread, &PendingFlush::Run, this)) {
    flusher_.reset();
    Flush();  // no thread to be had: the wait is the caller's, as in a flush at once
  }
}

void* PendingFlush::Run(void* self) {
  static_cast<PendingFlush*>(self)->Flush();
  return nullptr;
}

void PendingFlush::Flush() {
  if (fault_.kill) {
    killed_ = true;
    return;
  }
  err_ = SyncWith(fd_, fault_);
}

void PendingFlush::Join() {
  if (joined_) return;
  if (flusher_ != nullptr) pthread_join(flusher_->thread, nullptr);
  joined_ = true;
  if (killed_) KillAtFault();
}

void PendingFlush::Wait(const ErrorPlace& at) {
  Join();
  if (err_ != 0) RaiseSystemError(err_, path_, at);
}

PendingFlush::~PendingFlush() { Join(); }

}  // namespace vel
