#include "platform/resident/resident_watch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_wire.h"

namespace vel::resident {

namespace {

constexpr size_t kStackBytes = 64 * 1024;

void Answer(Spoken& s) {
  const auto m = wire::Decode(s.bytes);
  wire::Message reply;
  if (m && m->kind == wire::Kind::Popup && s.passed >= 0) {
    reply.kind = wire::Kind::Busy;
    SendMessage(s.fd, wire::Encode(reply));
  } else if (m && m->kind == wire::Kind::Multiplex && IsRunningCopyQuestion(m->block)) {
    reply.kind = wire::Kind::Answer;
    reply.block = AnswerTo(m->block);
    SendMessage(s.fd, wire::Encode(reply));
  }
  CloseFd(s.passed);
  CloseFd(s.fd);
}

// A message of the pop-up client; false when it has gone.
bool FromClient(int clientFd) {
  std::string bytes;
  if (ReceiveMessage(clientFd, bytes, nullptr, 0) != Received::Message) return false;
  const auto m = wire::Decode(bytes);
  if (m && m->kind == wire::Kind::Resized) ::kill(::getpid(), SIGWINCH);
  if (m && m->kind == wire::Kind::Ping) {
    wire::Message alive;
    alive.kind = wire::Kind::Alive;
    SendMessage(clientFd, wire::Encode(alive));
  }
  return true;
}

// Without its client tmux would keep the pop-up open on the terminal this
// copy holds.
void CloseThePopup(const ActiveWatch& w) {
  if (!w.client.empty()) RunTmux(w.server, {"display-popup", "-C", "-c", w.client});
}

void* Watch(void* arg) {
  ActiveWatch& w = *static_cast<ActiveWatch*>(arg);
  int clientFd = w.clientFd;
  for (;;) {
    std::vector<pollfd> fds = {{w.stopFds[0], POLLIN, 0}, {w.listenFd, POLLIN, 0}, {clientFd, POLLIN, 0}};
    w.peers.AppendTo(fds);
    if (::poll(fds.data(), fds.size(), w.peers.TimeoutMs()) < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    if (fds[0].revents) return nullptr;
    // The peers polled first: a connection accepted now was not polled.
    if (std::optional<Spoken> spoken = w.peers.Collect(fds.data() + 3)) Answer(*spoken);
    if (fds[1].revents & POLLIN) w.peers.Add(AcceptSameUser(w.listenFd));
    // A client that has gone is watched no more (its end of file would
    // keep the poll awake); the pop-up's terminal says the rest.
    if (clientFd >= 0 && fds[2].revents && !FromClient(clientFd)) {
      clientFd = -1;
      CloseThePopup(w);
    }
  }
}

}  // namespace

bool StartWatch(ActiveWatch& w) {
  if (w.running) return true;
  if (::pipe2(w.stopFds, O_CLOEXEC) != 0) return false;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  // Every signal stays with the program's own thread.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  w.running = pthread_create(&w.thread, &attr, Watch, &w) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_attr_destroy(&attr);
  if (!w.running) {
    CloseFd(w.stopFds[0]);
    CloseFd(w.stopFds[1]);
  }
  return w.running;
}

void StopWatch(ActiveWatch& w) {
  if (!w.running) return;
  const char stop = 1;
  [[maybe_unused]] const ssize_t n = ::write(w.stopFds[1], &stop, 1);
  pthread_join(w.thread, nullptr);
  w.running = false;
  CloseFd(w.stopFds[0]);
  CloseFd(w.stopFds[1]);
}

}  // namespace vel::resident
