// A flush of a record file on a thread of its own, for a save that has
// work to do before it may write what the flush makes safe (an import's
// journal is flushed while its contacts are placed). Finish waits for it.
//
// Its injected fault is counted when it begins, in the calling thread's
// order; a kill armed at it stops the thread before the flush and ends the
// process where the caller waits for it (Finish, or the flush going).
#pragma once
#include <pthread.h>

#include "platform/core/thread_stacks.h"
#include "platform/files/file_faults.h"
#include "platform/files/files.h"

namespace vel {

class PendingFlush {
 public:
  explicit PendingFlush(RecordFile& f);
  PendingFlush(const PendingFlush&) = delete;
  PendingFlush& operator=(const PendingFlush&) = delete;
  // Waits; its failure then goes unsaid.
  ~PendingFlush();

  // Waits; the flush's failure is raised as FlushRecordFile raises it.
  void Finish(const ErrorPlace& at = {});

 private:
  static void* Work(void* self);
  void Wait();

  RecordFile& file_;
  ThreadStacks stack_;
  DecidedFault fault_;
  pthread_t thread_{};
  bool threaded_ = false;
  bool waited_ = false;
  int err_ = 0;
};

}  // namespace vel
