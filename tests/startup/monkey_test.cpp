// The whole program under random use: start-up and the main loop driven by
// long random scripts over random starting data sets; whatever is pressed,
// the program ends, the key files load and keep their rules, and no stored
// contact is lost. VEL_MONKEY_SCRIPTS, VEL_MONKEY_MOVES and VEL_MONKEY_SEED
// make a longer or another run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/monkey_run.h"

namespace vel::test {
namespace {

int64_t Setting(const char* name, int64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoll(v, nullptr, 10) : fallback;
}

// Under the sanitizers the program runs many times slower: a shorter run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int64_t kDefaultScripts = 6, kDefaultMoves = 200;
#else
constexpr int64_t kDefaultScripts = 24, kDefaultMoves = 400;
#endif

TEST(Monkey, RandomScriptsLoseNothingAndEndEveryTime) {
  const int64_t scripts = Setting("VEL_MONKEY_SCRIPTS", kDefaultScripts);
  const int moves = static_cast<int>(Setting("VEL_MONKEY_MOVES", kDefaultMoves));
  const uint64_t seed = static_cast<uint64_t>(Setting("VEL_MONKEY_SEED", 20261220));
  MonkeyTotals totals;
  for (int64_t i = 0; i < scripts; ++i) {
    MonkeyDice dice(seed + static_cast<uint64_t>(i));
    const auto kind = static_cast<StartingData>(i % static_cast<int>(StartingData::kCount));
    RunMonkeyScript(dice, moves, totals, "seed " + std::to_string(seed + i), kind);
    if (totals.faults.size() > 20) break;
  }
  std::printf("monkey: %lld scripts, %lld starts, %lld moves, %lld checkpoints, %lld contacts new, %lld gone, %zu of %zu screens:",
              static_cast<long long>(totals.scripts), static_cast<long long>(totals.starts),
              static_cast<long long>(totals.moves),
              static_cast<long long>(totals.checkpoints), static_cast<long long>(totals.added),
              static_cast<long long>(totals.removed),
              totals.screens.count() - totals.screens.test(static_cast<size_t>(MonkeyScreen::Other)),
              totals.screens.size() - 1);
  for (size_t s = 0; s < totals.screens.size(); ++s)
    if (totals.screens.test(s)) std::printf(" [%s]", std::string(kMonkeyScreenNames[s]).c_str());
  std::printf("\n");
  for (const std::string& f : totals.faults) ADD_FAILURE() << f;
  // The weights must bring the monkey to the form, the menu and a report.
  EXPECT_TRUE(totals.screens.test(static_cast<size_t>(MonkeyScreen::Form)));
  EXPECT_TRUE(totals.screens.test(static_cast<size_t>(MonkeyScreen::OptionsMenu)));
  EXPECT_TRUE(totals.screens.test(static_cast<size_t>(MonkeyScreen::ReportType)));
  EXPECT_GT(totals.added, 0);
}

// One file operation failing somewhere in each script (disk full, I/O error,
// permission denied): the error window shows its number, the operation it
// failed in left its data set as before or as after, and the next start finds
// everything stored.
TEST(Monkey, RandomScriptsWithAFailingFileCall) {
  const int64_t scripts = Setting("VEL_MONKEY_SCRIPTS", (kDefaultScripts + 1) / 2 + 3);
  const int moves = static_cast<int>(Setting("VEL_MONKEY_MOVES", kDefaultMoves));
  const uint64_t seed = static_cast<uint64_t>(Setting("VEL_MONKEY_SEED", 20261220)) + 1000003;
  MonkeyTotals totals;
  for (int64_t i = 0; i < scripts; ++i) {
    MonkeyDice dice(seed + static_cast<uint64_t>(i));
    const auto kind = static_cast<StartingData>(i % static_cast<int>(StartingData::kCount));
    const MonkeyFault fault = RandomFault(dice);
    RunMonkeyScript(dice, moves, totals, "faulted seed " + std::to_string(seed + i), kind, fault);
    if (totals.faults.size() > 20) break;
  }
  std::printf("monkey with faults: %lld scripts, %lld starts, %lld moves, %lld faults armed, %lld error windows\n",
              static_cast<long long>(totals.scripts), static_cast<long long>(totals.starts),
              static_cast<long long>(totals.moves), static_cast<long long>(totals.faultsArmed),
              static_cast<long long>(totals.failuresShown));
  for (const std::string& f : totals.faults) ADD_FAILURE() << f;
  EXPECT_GT(totals.failuresShown, 0);
}

}  // namespace
}  // namespace vel::test
