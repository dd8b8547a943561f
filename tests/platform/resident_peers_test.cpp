// The connections that have not spoken yet: polled together, the first
// that speaks taken at once whatever the silent ones before it do.
#include "platform/resident/resident_peers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/resident/resident_socket.h"

namespace vel::resident {
namespace {

// Socket pairs stand in for connections: a test keeps one end and gives the other to PendingPeers,
// which polls them all and returns the first that has sent a message. Added ends belong to
// PendingPeers until Collect hands one out, so the destructor here closes only the far end.
struct Pair {
  int ours = -1, theirs = -1;
  Pair() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) == 0) ours = fds[0], theirs = fds[1];
  }
  ~Pair() { CloseFd(theirs); }
};

// Collect finds its results in the array AppendTo filled, so no peer may be added or dropped
// between the two calls.
std::optional<Spoken> PollOnce(PendingPeers& peers, int timeoutMs) {
  std::vector<pollfd> fds;
  peers.AppendTo(fds);
  poll(fds.data(), fds.size(), timeoutMs);
  return peers.Collect(fds.data());
}

TEST(PendingPeers, TheOneThatSpeaksIsTakenPastTheSilentOnes) {
  PendingPeers peers;
  Pair silent[3], speaker, gone;
  for (Pair& p : silent) peers.Add(p.ours);
  peers.Add(gone.ours);
  peers.Add(speaker.ours);
  EXPECT_GT(peers.TimeoutMs(), 0);
  EXPECT_LE(peers.TimeoutMs(), PendingPeers::kFirstMessageMs);
  // A closed connection makes poll report it too, and it stands before the speaker; it must not be
  // taken for one that speaks.
  CloseFd(gone.theirs);
  ASSERT_TRUE(SendMessage(speaker.theirs, "hello"));
  std::optional<Spoken> s = PollOnce(peers, 0);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->fd, speaker.ours);
  EXPECT_EQ(s->bytes, "hello");
  EXPECT_EQ(s->passed, -1);
  // The descriptor handed out is now the caller's to close.
  CloseFd(s->fd);
  EXPECT_FALSE(PollOnce(peers, 0).has_value()) << "the silent ones stay, unanswered";
  EXPECT_FALSE(peers.Empty());
}

TEST(PendingPeers, TheOldestGoesWhenTooManyWait) {
  PendingPeers peers;
  // The vector is made at full size at once. A copied Pair would close the same descriptor twice.
  std::vector<Pair> pairs(PendingPeers::kMaxPending + 1);
  for (Pair& p : pairs) peers.Add(p.ours);
  char b;
  EXPECT_EQ(read(pairs[0].theirs, &b, 1), 0) << "the first was closed";
  ASSERT_TRUE(SendMessage(pairs.back().theirs, "last"));
  const std::optional<Spoken> s = PollOnce(peers, 0);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->bytes, "last");
  int fd = s->fd;
  CloseFd(fd);
}

}  // namespace
}  // namespace vel::resident
