/*
 * Keeps accepted connections, each with a deadline on the monotonic clock, until they speak, go
 * away or run out of time. A round is AppendTo, a poll bounded by TimeoutMs, then Collect, which
 * matches peers to pollfds by index, so the set must stay unchanged in between. The set owns its
 * descriptors and closes those it still holds when destroyed or assigned over.
 */
#include "platform/resident/resident_peers.h"

#include <ctime>

#include <algorithm>

#include "platform/resident/resident_socket.h"

namespace vel::resident {

namespace {

long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

PendingPeers::PendingPeers(PendingPeers&& other) noexcept : peers_(std::move(other.peers_)) { other.peers_.clear(); }

PendingPeers& PendingPeers::operator=(PendingPeers&& other) noexcept {
  if (this != &other) {
    for (Peer& p : peers_) CloseFd(p.fd);
    peers_ = std::move(other.peers_);
    other.peers_.clear();
  }
  return *this;
}

PendingPeers::~PendingPeers() {
  for (Peer& p : peers_) CloseFd(p.fd);
}

void PendingPeers::Add(int fd) {
  if (fd < 0) return;
  if (peers_.size() >= kMaxPending) {
    // Add appends and Collect keeps the order, so the front is the oldest.
    CloseFd(peers_.front().fd);
    peers_.erase(peers_.begin());
  }
  peers_.push_back({fd, NowMs() + kFirstMessageMs});
}

void PendingPeers::AppendTo(std::vector<pollfd>& fds) const {
  for (const Peer& p : peers_) fds.push_back({p.fd, POLLIN, 0});
}

int PendingPeers::TimeoutMs() const {
  if (peers_.empty()) return -1;
  long first = peers_.front().deadline;
  for (const Peer& p : peers_) first = std::min(first, p.deadline);
  return static_cast<int>(std::max(0L, first - NowMs()));
}

std::optional<Spoken> PendingPeers::Collect(const pollfd* fds) {
  std::optional<Spoken> spoken;
  std::vector<Peer> still;
  const long now = NowMs();
  for (size_t i = 0; i < peers_.size(); ++i) {
    Peer p = peers_[i];
    // Once one peer has spoken, other ready ones fall through to the last branch and stay, even
    // past their deadline.
    if (fds[i].revents != 0 && !spoken) {
      Spoken s;
      s.fd = p.fd;
      if (ReceiveMessage(p.fd, s.bytes, &s.passed, 0) == Received::Message)
        spoken = std::move(s);
      else
        CloseFd(p.fd);
    } else if (fds[i].revents == 0 && now >= p.deadline) {
      CloseFd(p.fd);
    } else {
      still.push_back(p);
    }
  }
  peers_ = std::move(still);
  return spoken;
}

}  // namespace vel::resident
