/*
 * Replaces a file in two steps: the constructor writes the content to a temporary, and Finish
 * syncs, closes and renames it. The temporary is taken from a matching ReplacementTemporary or
 * created on the spot. The first failure is held in err_ until Finish passes it on; without
 * Finish, the destructor closes and unlinks the temporary.
 */
#include "platform/files/pending_replacement.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files/replace_steps.h"

namespace vel {

std::unique_ptr<ReplacementTemporary> ReplacementTemporary::Make(const std::string& fullName,
                                                                 NameLookup lookup) noexcept {
  try {
    std::unique_ptr<ReplacementTemporary> made(new ReplacementTemporary);
    made->fullName_ = fullName;
    made->lookup_ = lookup;
    made->target_ = ReplacementTargetOf(fullName, lookup, ErrorPlace{});
    made->fd_ = CreateTemporary(made->target_, made->temp_);
    if (made->fd_ < 0) return nullptr;
    return made;
  } catch (...) {
    return nullptr;
  }
}

ReplacementTemporary::~ReplacementTemporary() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

PendingReplacement::PendingReplacement(const std::string& fullName, std::string content, NameLookup lookup,
                                       const ErrorPlace& at, std::unique_ptr<ReplacementTemporary> made)
    : content_(std::move(content)) {
  if (made != nullptr && made->fullName_ == fullName && made->lookup_ == lookup) {
    target_ = std::move(made->target_);
    temp_ = std::move(made->temp_);
    // Leaves -1 behind, so the destructor of made neither closes the descriptor nor unlinks the
    // temporary now owned here.
    fd_ = std::exchange(made->fd_, -1);
  } else {
    made.reset();  // made for another file: it goes
    target_ = ReplacementTargetOf(fullName, lookup, at);
    fd_ = CreateTemporary(target_, temp_);
    // A negative result carries the errno: -2 is raised as error 2.
    if (fd_ < 0) RaiseSystemError(-fd_, target_, at);
  }
  err_ = WriteAllAt(fd_, content_.data(), content_.size(), 0, TakeDecidedFault(FileOp::Write));
  if (err_ == 0) StartWritebackOf(fd_);
}

void PendingReplacement::Finish(const ErrorPlace& at) {
  if (err_ == 0) err_ = SyncWith(fd_, TakeDecidedFault(FileOp::Sync));
  // Closed even after a failed write or sync, but its errno counts only when nothing failed
  // earlier.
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
