// While the resident copy is popped up, a small thread of the layer answers
// whoever else comes to its socket, since the program itself only watches
// its terminal then: a second pop-up hears "busy" and closes, a starting
// copy that asks is answered that one runs (it is, only busy), anything else is closed unanswered. It also passes
// the pop-up client's window-size messages on to the program as SIGWINCH,
// which the terminal backend already takes, and answers its pings. When the
// client goes (killed, say), it has tmux close the pop-up: the program then
// finds its terminal gone and ends the activation as Leave does.
//
// The thread touches nothing of the program's: only the descriptors and the
// copies handed to it.
#pragma once
#include <cstdint>
#include <pthread.h>

#include <string>

#include "platform/resident/resident_peers.h"
#include "platform/resident/resident_tmux.h"

namespace vel::resident {

struct ActiveWatch {
  int listenFd = -1;
  int clientFd = -1;         // the pop-up client's connection
  TmuxServer server;
  std::string client;        // the tmux client showing the pop-up
  PendingPeers peers;        // connections that have not spoken yet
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
