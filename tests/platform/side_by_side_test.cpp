#include "platform/core/thread_stacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

// How often each of count pieces ran, and whether piece k ran on the
// calling thread.
struct Runs {
  explicit Runs(size_t count) : times(count), here(count) {}
  std::function<void(size_t)> Job() {
    const pthread_t caller = pthread_self();
    return [this, caller](size_t k) {
      times[k]++;
      here[k] = pthread_equal(pthread_self(), caller) != 0;
    };
  }
  std::vector<std::atomic<int>> times;
  std::vector<std::atomic<bool>> here;
};

TEST(SideCrew, RunsEveryPieceOnceOnTheThreadsMadeAndTheRestOnTheCaller) {
  struct Case {
    const char* what;
    int made;  // threads made before Run; -1: Make after Run
    size_t pieces;
    size_t onCrew;  // pieces 1 to onCrew ran on the crew's threads
  };
  const Case cases[] = {
      {"as many made as pieces want", 3, 4, 3},
      {"more made than pieces", 5, 3, 2},
      {"fewer made than pieces", 1, 4, 1},
      {"none made", 0, 3, 0},
      {"made only after Run", -1, 3, 0},
      {"no pieces", 2, 0, 0},
  };
  for (const Case& c : cases) {
    Runs runs(c.pieces);
    {
      SideCrew crew;
      if (c.made >= 0) crew.Make(static_cast<size_t>(c.made));
      crew.Run(c.pieces, runs.Job());
      if (c.made < 0) crew.Make(3);
    }
    for (size_t k = 0; k < c.pieces; ++k) {
      EXPECT_EQ(runs.times[k].load(), 1) << c.what << ", piece " << k;
      EXPECT_EQ(runs.here[k].load(), k == 0 || k > c.onCrew) << c.what << ", piece " << k;
    }
  }
}

TEST(SideCrew, AMakingBesideTheRunNeitherLosesNorRepeatsAPiece) {
  // The making races the handing over: every order of the two must end.
  for (int turn = 0; turn < 200; ++turn) {
    Runs runs(4);
    SideCrew crew;
    const std::function<void(size_t)> job = runs.Job();
    RunSideBySide(2, [&](size_t k) { k == 1 ? crew.Make(3) : crew.Run(4, job); });
    for (size_t k = 0; k < 4; ++k) ASSERT_EQ(runs.times[k].load(), 1) << "turn " << turn << ", piece " << k;
  }
}

TEST(SideCrew, ACrewNeverHandedWorkEndsWithIt) {
  SideCrew crew;
  crew.Make(3);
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
