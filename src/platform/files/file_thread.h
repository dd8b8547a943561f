// The thread on which the file layer writes or flushes for a caller that
// goes on meanwhile and waits for it later (PendingReplacement, PendingFlush).
#pragma once
#include <pthread.h>

namespace vel {

// Starts run(arg) on a POSIX thread of its own; false when no thread is to
// be had (the caller then does the work at once). A POSIX thread rather
// than std::thread, which frees its state on the new thread: that first
// free gives the thread a heap arena of its own (a mapping of 128 MiB made
// and cut), for a thread that allocates nothing. Its stack is small for the
// same reason: it only writes and flushes.
bool StartFileThread(pthread_t& thread, void* (*run)(void*), void* arg);

}  // namespace vel
