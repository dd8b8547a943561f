// A replace of a file as ReplaceFileAtomically makes it, in two steps, for
// a save that writes other files meanwhile: the temporary file is created
// and written at once, and the disk begins to take it (StartWriteback)
// without being waited for; Finish flushes it, renames it over the old file
// and flushes the directory, at the point where the caller's own order of
// writes allows. A flush the caller makes first (the data file's) then
// commits this file's new blocks along with its own, and Finish's flush has
// less left to wait for. No thread is needed: the disk works meanwhile.
// Until Finish the old file is untouched. One that is never finished (the
// caller's save failed first) removes its temporary when it goes.
#pragma once
#include <memory>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"

namespace vel {

// A replace's temporary made ahead of the replace that fills it: the file
// is found and the temporary created while the caller has nothing else to
// do (an import makes its key file's and its extras file's while its cards
// are read), not on the save's way. One never taken is removed when it goes.
class ReplacementTemporary {
 public:
  // Found and created as a PendingReplacement of fullName would; nullptr on
  // any failure, which that replace then meets again and says itself.
  static std::unique_ptr<ReplacementTemporary> Make(const std::string& fullName,
                                                    NameLookup lookup = NameLookup::AnyCase) noexcept;
  ReplacementTemporary(const ReplacementTemporary&) = delete;
  ReplacementTemporary& operator=(const ReplacementTemporary&) = delete;
  ~ReplacementTemporary();

 private:
  ReplacementTemporary() = default;
  friend class PendingReplacement;

  std::string fullName_, target_, temp_;
  NameLookup lookup_ = NameLookup::AnyCase;
  int fd_ = -1;
};

class PendingReplacement {
 public:
  // Creates the temporary beside the file fullName names (found as
  // ReplaceFileAtomically finds it) and writes content into it; a failure
  // to create it is raised here, as ReplaceFileAtomically raises it, and a
  // failure to write it by Finish. A temporary made ahead for the same
  // file and lookup (made) is taken instead of one created here.
  PendingReplacement(const std::string& fullName, std::string content, NameLookup lookup = NameLookup::AnyCase,
                     const ErrorPlace& at = {}, std::unique_ptr<ReplacementTemporary> made = nullptr);
  PendingReplacement(const PendingReplacement&) = delete;
  PendingReplacement& operator=(const PendingReplacement&) = delete;
  ~PendingReplacement();

  // Flushes the temporary, then renames it over the file and flushes the
  // directory. A failure of any of them is raised as ReplaceFileAtomically
  // raises it, with the old file untouched (but for the directory's flush,
  // after the rename) and no temporary left.
  void Finish(const ErrorPlace& at = {});
  // What the file is given.
  const std::string& Content() const { return content_; }
  // The content, taken once Finish has put the file in place.
  std::string TakeContent() { return std::move(content_); }

 private:
  std::string target_, temp_, content_;
  int fd_ = -1;
  int err_ = 0;          // of the write, the flush or the close
  bool placed_ = false;  // renamed (or its failure raised): nothing left to remove
};

}  // namespace vel
