#include "platform/files/pending_replacement.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/files/flush_thread.h"
#include "platform/files/replace_steps.h"

namespace vel {

struct PendingReplacement::Writer {
  pthread_t thread{};
  bool Start(PendingReplacement* owner) { return StartFlushThread(thread, &PendingReplacement::Run, owner); }
};

PendingReplacement::PendingReplacement(const std::string& fullName, std::string content, NameLookup lookup,
                                       const ErrorPlace& at)
    : target_(ReplacementTargetOf(fullName, lookup, at)), content_(std::move(content)) {
  fd_ = CreateTemporary(target_, temp_);
  if (fd_ < 0) RaiseSystemError(-fd_, target_, at);
  writeFault_ = DecideFileFault(FileOp::Write);
  syncFault_ = DecideFileFault(FileOp::Sync);
  try {
    writer_ = std::make_unique<Writer>();
  } catch (const std::bad_alloc&) {
  }
  if (writer_ == nullptr || !writer_->Start(this)) {
    writer_.reset();
    WriteAndFlush();  // no thread to be had: the wait is the caller's, as in a replace at once
  }
}

void* PendingReplacement::Run(void* self) {
  static_cast<PendingReplacement*>(self)->WriteAndFlush();
  return nullptr;
}

void PendingReplacement::WriteAndFlush() {
  if (writeFault_.kill) {
    killed_ = true;
    return;
  }
  int err = WriteAllAt(fd_, content_.data(), content_.size(), 0, writeFault_);
  if (err == 0 && syncFault_.kill) {
    killed_ = true;
    return;
  }
  if (err == 0) err = SyncWith(fd_, syncFault_);
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  err_ = err;
}

void PendingReplacement::Wait() {
  if (waited_) return;
  if (writer_ != nullptr) pthread_join(writer_->thread, nullptr);
  waited_ = true;
  if (killed_) KillAtFault();
}

void PendingReplacement::Finish(const ErrorPlace& at) {
  Wait();
  placed_ = true;  // renamed, or removed by the failure
  PutTemporaryInPlace(temp_, target_, err_, at);
}

PendingReplacement::~PendingReplacement() {
  Wait();
  if (placed_) return;
  if (fd_ >= 0) ::close(fd_);
  ::unlink(temp_.c_str());
}

}  // namespace vel
