#include "platform/core/thread_stacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/side_by_side.h"

namespace vel {
namespace {

struct Seen {
  uintptr_t local = 0;
};

void* NoteLocal(void* p) {
  volatile char here = 0;
  static_cast<Seen*>(p)->local = reinterpret_cast<uintptr_t>(&here);
  return nullptr;
}

// Where thread k of stacks ran: the address of one of its locals.
uintptr_t RunOn(const ThreadStacks& stacks, size_t k) {
  pthread_attr_t attr;
  EXPECT_EQ(pthread_attr_init(&attr), 0);
  EXPECT_TRUE(stacks.Give(attr, k));
  Seen seen;
  pthread_t t;
  EXPECT_EQ(pthread_create(&t, &attr, NoteLocal, &seen), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  return seen.local;
}

TEST(ThreadStacks, EachThreadRunsOnItsOwnStackAndNoneIsGivenPastTheLast) {
  constexpr size_t kBytes = 256 << 10;
  const ThreadStacks stacks(3, kBytes);
  std::vector<uintptr_t> at;
  for (size_t k = 0; k < 3; ++k) at.push_back(RunOn(stacks, k));
  for (size_t k = 1; k < 3; ++k) {
    // Each stack lies above the one before, a stack and more apart.
    EXPECT_GT(at[k], at[k - 1]);
    EXPECT_GE(at[k] - at[k - 1], kBytes);
  }
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  EXPECT_FALSE(stacks.Give(attr, 3));
  pthread_attr_destroy(&attr);
}

// Deep enough to run off a stack of 64 KiB, not off two: without the guard
// it would go on in the stack below.
int Descend(int depth) {
  volatile char room[1024];
  room[0] = static_cast<char>(depth);
  return depth == 0 ? room[0] : Descend(depth - 1) + room[0];
}

void* RunOff(void*) {
  static_cast<void>(Descend(100));
  return nullptr;
}

TEST(ThreadStacksDeathTest, AThreadThatRunsOffItsStackStopsAtTheGuardBelowIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const ThreadStacks stacks(2, 64 << 10);
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        stacks.Give(attr, 1);
        pthread_t t;
        pthread_create(&t, &attr, RunOff, nullptr);
        pthread_join(t, nullptr);
      },
      "");
}

TEST(RunSideBySide, RunsEveryPieceOnceAndReturnsWhenAllHaveReturned) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{4}}) {
    std::vector<std::atomic<int>> runs(count);
    RunSideBySide(count, [&](size_t k) { runs[k]++; });
    for (size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k].load(), 1) << "piece " << k << " of " << count;
  }
}

}  // namespace
}  // namespace vel
