// Runs of records written into a record file and the file flushed, on a
// thread of its own, for a save that has other work to do while the disk
// takes them (the converter makes its extras file of the contacts being
// written). Finish waits for them.
//
// The injected faults of each write and of the flush are counted when the
// writes begin, in the calling thread's order, as PendingReplacement counts
// its own; a kill armed at one of them stops the thread there and ends the
// process when the caller waits.
#pragma once
#include <pthread.h>

#include <vector>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"

namespace vel {

class PendingRecordWrites {
 public:
  // Records first to first + count - 1 from bytes (count x the file's
  // record length), which stay as they are until Finish.
  struct Run {
    int first;
    int count;
    const char* bytes;
  };
  // Begins writing the runs, in order, then flushing the file.
  PendingRecordWrites(RecordFile& f, std::vector<Run> runs);
  PendingRecordWrites(const PendingRecordWrites&) = delete;
  PendingRecordWrites& operator=(const PendingRecordWrites&) = delete;
  ~PendingRecordWrites();

  // Waits; the first failure is raised as WriteRecordRun or FlushRecordFile
  // raises it (a write that failed is not followed by the others).
  void Finish(const ErrorPlace& at = {});

 private:
  static void* Work(void* self);
  void WriteAndFlush();
  void Wait();

  RecordFile& file_;
  std::vector<PendingRecordWrites::Run> runs_;
  std::vector<DecidedFault> writeFaults_;
  DecidedFault syncFault_;
  pthread_t thread_{};
  bool threaded_ = false;
  bool waited_ = false;
  bool killed_ = false;
  int err_ = 0;
};

}  // namespace vel
