// The thread a write-and-flush of the file layer runs on while its caller
// goes on (PendingReplacement, PendingRecordWrites).
#pragma once
#include <pthread.h>

namespace vel {

// Starts run(arg) on a thread of its own; false when none can be had (the
// caller then does the work itself). A POSIX thread rather than std::thread,
// which frees its state on the new thread: that first free gives the thread
// a heap arena of its own (a mapping of 128 MiB made and cut), for a thread
// that allocates nothing. Its stack is small for the same reason: it only
// writes and flushes.
bool StartFlushThread(pthread_t& thread, void* (*run)(void*), void* arg);

}  // namespace vel
