#include "platform/files/pending_replacement.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/files/replace_steps.h"

namespace vel {

// A POSIX thread rather than std::thread, which frees its state on the new
// thread: that first free gives the thread a heap arena of its own (a
// mapping of 128 MiB made and cut), for a thread that allocates nothing.
// Its stack is small for the same reason: it only writes and flushes.
struct PendingReplacement::Writer {
  pthread_t thread{};
  bool Start(PendingReplacement* owner) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    (void)pthread_attr_setstacksize(&attr, size_t{256} << 10);
    const bool started = pthread_create(&thread, &attr, &PendingReplacement::Run, owner) == 0;
    pthread_attr_destroy(&attr);
    return started;
  }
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
