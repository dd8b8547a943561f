// A replace of a file as ReplaceFileAtomically makes it, in two steps, for
// a save that flushes other files meanwhile: the temporary file is created
// at once and written and flushed on a thread of its own, so that its wait
// for the disk overlaps the caller's; Finish puts it in place (renamed over
// the old file, the directory flushed) at the point where the caller's own
// order of writes allows. Until then the old file is untouched. One that is
// never finished (the caller's save failed first) is waited for and its
// temporary removed when it goes.
//
// The injected faults of the thread's write and flush are counted when the
// replacement begins (its Open, Write and Sync, in that order), not when
// the thread comes to them, so that the counts follow the calling thread's
// order; the Rename and the SyncDir are counted by Finish. A kill armed at
// the write or the flush stops the thread there and ends the process when
// the caller waits for it (Finish, or the replacement going unfinished):
// the disk then holds what a kill at that call of ReplaceFileAtomically
// leaves.
#pragma once
#include <memory>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"

namespace vel {

class PendingReplacement {
 public:
  // Creates the temporary beside the file fullName names (found as
  // ReplaceFileAtomically finds it) and starts writing content into it; a
  // failure to create it is raised here, as ReplaceFileAtomically raises it.
  PendingReplacement(const std::string& fullName, std::string content, NameLookup lookup = NameLookup::AnyCase,
                     const ErrorPlace& at = {});
  PendingReplacement(const PendingReplacement&) = delete;
  PendingReplacement& operator=(const PendingReplacement&) = delete;
  ~PendingReplacement();

  // Waits for the write and the flush, then renames the temporary over the
  // file and flushes the directory. A failure of any of them is raised as
  // ReplaceFileAtomically raises it, with the old file untouched (but for
  // the directory's flush, after the rename) and no temporary left.
  void Finish(const ErrorPlace& at = {});
  // What the file is given; the thread only reads it.
  const std::string& Content() const { return content_; }
  // The content, taken once Finish has put the file in place.
  std::string TakeContent() { return std::move(content_); }

 private:
  struct Writer;  // the thread
  static void* Run(void* self);
  void WriteAndFlush();
  void Wait();

  std::string target_, temp_, content_;
  int fd_ = -1;
  DecidedFault writeFault_, syncFault_;
  std::unique_ptr<Writer> writer_;  // none: the work was done at once
  int err_ = 0;          // of the write, the flush or the close
  bool killed_ = false;  // the thread stopped at an armed kill
  bool waited_ = false;
  bool placed_ = false;  // renamed (or its failure raised): nothing left to remove
};

}  // namespace vel
