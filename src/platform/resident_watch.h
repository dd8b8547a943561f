// While the resident copy is popped up, a small thread of the layer answers
// whoever else comes to its socket, since the program itself only watches
// its terminal then: a second pop-up hears "busy" and closes, a starting
// copy gets the block the program left at its last Sleep (the copy is
// resident, only busy), anything else is closed unanswered. It also passes
// the pop-up client's window-size messages on to the program as SIGWINCH,
// which the terminal backend already takes.
//
// The thread touches nothing of the program's: only the descriptors and the
// copies handed to it.
#pragma once
#include <cstdint>
#include <pthread.h>

#include "platform/resident.h"

namespace vel::resident {

struct ActiveWatch {
  int listenFd = -1;
  int clientFd = -1;         // the pop-up client's connection
  InterruptBlock answer;     // for a starting copy
  uint16_t requestAx = 0, requestDx = 0;
  // The thread's own.
  int stopFds[2] = {-1, -1};
  pthread_t thread{};
  bool running = false;
};

// Starts the thread on the watch's descriptors; false when it cannot (the
// pop-up then simply goes without these answers).
bool StartWatch(ActiveWatch& w);
// Stops and joins it; nothing when it is not running.
void StopWatch(ActiveWatch& w);

}  // namespace vel::resident
