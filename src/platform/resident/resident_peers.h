// The connections to the resident copy's socket that have not spoken yet.
// None of them is waited for alone: they are polled together with the
// socket itself, each message taken as it comes, so that a peer that is slow
// or silent never delays another; one silent for a second is closed.
#pragma once
#include <poll.h>

#include <optional>
#include <string>
#include <vector>

namespace vel::resident {

// A peer that has spoken: its connection and what it passed are the
// caller's now.
struct Spoken {
  int fd = -1;
  std::string bytes;
  int passed = -1;
};

class PendingPeers {
 public:
  static constexpr int kFirstMessageMs = 1000;
  static constexpr size_t kMaxPending = 32;

  PendingPeers() = default;
  PendingPeers(const PendingPeers&) = delete;
  PendingPeers& operator=(const PendingPeers&) = delete;
  PendingPeers(PendingPeers&& other) noexcept;
  PendingPeers& operator=(PendingPeers&& other) noexcept;
  ~PendingPeers();

  // A connection just accepted; past kMaxPending the oldest is closed.
  void Add(int fd);
  // One pollfd per peer, appended in the order Collect expects them.
  void AppendTo(std::vector<pollfd>& fds) const;
  // The poll's timeout: until the first peer's time is up, -1 for none.
  int TimeoutMs() const;
  // After the poll over fds (from the first of the peers' on, as
  // AppendTo gave them, with no Add in between): the first
  // peer that has spoken, taken out of the set (the others that have wait
  // for the next poll); those gone, and those silent past their time, are
  // closed.
  std::optional<Spoken> Collect(const pollfd* fds);
  bool Empty() const { return peers_.empty(); }

 private:
  struct Peer {
    int fd;
    long deadline;
  };
  std::vector<Peer> peers_;
};

}  // namespace vel::resident
