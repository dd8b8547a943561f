// A flush of a record file (FlushRecordFile) on a thread of its own, for a
// save that has work to do while the disk takes what it wrote: the caller
// goes on, and waits for the flush where its order of writes needs that on
// the disk (before the next write it orders after it).
//
// The injected fault of the flush is counted when it begins, not when the
// thread comes to it, so that the counts follow the calling thread's order
// (as PendingReplacement's are). A kill armed at it stops the thread before
// the flush and ends the process where the caller waits for it: the disk
// then holds what a kill at that FlushRecordFile leaves.
#pragma once
#include <memory>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"

namespace vel {

class PendingFlush {
 public:
  // Begins flushing f; f stays open until the flush is waited for.
  explicit PendingFlush(const RecordFile& f);
  PendingFlush(const PendingFlush&) = delete;
  PendingFlush& operator=(const PendingFlush&) = delete;
  // Waits for a flush not waited for; its failure then goes unraised.
  ~PendingFlush();

  // Waits for the flush; its failure is raised as FlushRecordFile raises it.
  void Wait(const ErrorPlace& at = {});

 private:
  struct Flusher;  // the thread
  static void* Run(void* self);
  void Flush();
  void Join();

  int fd_;
  std::string path_;
  DecidedFault fault_;
  std::unique_ptr<Flusher> flusher_;  // none: the flush was done at once
  int err_ = 0;
  bool killed_ = false;  // the thread stopped at an armed kill
  bool joined_ = false;
};

}  // namespace vel
