/*
 * Writes runs of records and then flushes the file, on a second thread or, if none starts, inside
 * the constructor. The constructor checks the runs and decides the faults before the thread
 * starts; from then on WriteAndFlush alone sets err_ and killed_. Finish and the destructor both
 * go through Wait, whose join makes those two fit to read.
 */
#include "platform/files/pending_record_writes.h"

#include <utility>

#include "platform/core/run_time_error.h"
#include "platform/files/flush_thread.h"
#include "platform/files/replace_steps.h"

namespace vel {

PendingRecordWrites::PendingRecordWrites(RecordFile& f, std::vector<PendingRecordWrites::Run> runs)
    : file_(f), runs_(std::move(runs)) {
  // Checked before the thread exists: a constructor that raises runs no destructor, so nothing
  // would join it.
  for (const PendingRecordWrites::Run& r : runs_)
    if (r.first < 1) RaiseError(kErrIllegalArgument, f.path + ": record number " + std::to_string(r.first));
  writeFaults_.reserve(runs_.size());
  for (size_t k = 0; k < runs_.size(); ++k) writeFaults_.push_back(DecideFileFault(FileOp::Write));
  syncFault_ = DecideFileFault(FileOp::Sync);
  threaded_ = StartFlushThread(thread_, &PendingRecordWrites::Work, this);
  if (!threaded_) WriteAndFlush();  // no thread to be had: the wait is the caller's
}

void* PendingRecordWrites::Work(void* self) {
  static_cast<PendingRecordWrites*>(self)->WriteAndFlush();
  return nullptr;
}

void PendingRecordWrites::WriteAndFlush() {
  const size_t length = static_cast<size_t>(file_.recordLength);
  for (size_t k = 0; k < runs_.size(); ++k) {
    if (writeFaults_[k].kill) {
      killed_ = true;
      return;
    }
    const PendingRecordWrites::Run& r = runs_[k];
    // Widened before multiplying, so a far offset does not overflow int; record 3 of 128 bytes
    // starts at 256.
    const int64_t at = static_cast<int64_t>(r.first - 1) * file_.recordLength;
    err_ = WriteAllAt(file_.fd, r.bytes, static_cast<size_t>(r.count) * length, at, writeFaults_[k]);
    if (err_ != 0) return;
  }
  if (syncFault_.kill) {
    killed_ = true;
    return;
  }
  err_ = SyncWith(file_.fd, syncFault_);
}

void PendingRecordWrites::Wait() {
  if (waited_) return;
  if (threaded_) pthread_join(thread_, nullptr);
  waited_ = true;
  if (killed_) KillAtFault();
}

void PendingRecordWrites::Finish(const ErrorPlace& at) {
  Wait();
  if (err_ != 0) RaiseSystemError(err_, file_.path, at);
}

PendingRecordWrites::~PendingRecordWrites() { Wait(); }

}  // namespace vel
