#include "platform/files/pending_replacement.h"

#include <unistd.h>

#include <cerrno>

#include "platform/files/replace_steps.h"

namespace vel {

PendingReplacement::PendingReplacement(const std::string& fullName, std::string content, NameLookup lookup,
                                       const ErrorPlace& at)
    : target_(ReplacementTargetOf(fullName, lookup, at)), content_(std::move(content)) {
  fd_ = CreateTemporary(target_, temp_);
  if (fd_ < 0) RaiseSystemError(-fd_, target_, at);
  err_ = WriteAllAt(fd_, content_.data(), content_.size(), 0, TakeDecidedFault(FileOp::Write));
  if (err_ == 0) StartWritebackOf(fd_);
}

void PendingReplacement::Finish(const ErrorPlace& at) {
  if (err_ == 0) err_ = SyncWith(fd_, TakeDecidedFault(FileOp::Sync));
  if (::close(fd_) != 0 && err_ == 0) err_ = errno;
  fd_ = -1;
  placed_ = true;  // renamed, or removed by the failure
  PutTemporaryInPlace(temp_, target_, err_, at);
}

PendingReplacement::~PendingReplacement() {
  if (placed_) return;
  if (fd_ >= 0) ::close(fd_);
  ::unlink(temp_.c_str());
}

}  // namespace vel
