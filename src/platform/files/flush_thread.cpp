/*
 * Wraps pthread_create with a 256 KiB stack; failing to get attributes or a thread comes back as
 * false, not raised.
 */
#include "platform/files/flush_thread.h"

#include <cstddef>

namespace vel {

bool StartFlushThread(pthread_t& thread, void* (*run)(void*), void* arg) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  (void)pthread_attr_setstacksize(&attr, size_t{256} << 10);
  const bool started = pthread_create(&thread, &attr, run, arg) == 0;
  pthread_attr_destroy(&attr);
  return started;
}

}  // namespace vel
