// The whole program under the fuzzer's keys: the input's bytes choose the
// starting data set and then each next key or press, weighted by the screen
// shown, until they run out. Any lost contact, broken key file, wrong error
// number or program that does not end is a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/monkey_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vel::test;
  MonkeyDice dice(data, size);
  MonkeyTotals totals;
  const auto kind = static_cast<StartingData>(dice.Below(static_cast<int>(StartingData::kCount)));
  // Every other input also has one file call fail somewhere.
  const MonkeyFault fault = dice.OneIn(2) ? RandomFault(dice) : MonkeyFault{};
  RunMonkeyScript(dice, 1 << 20, totals, "fuzz input", kind, fault);
  if (totals.faults.empty()) return 0;
  for (const auto& f : totals.faults) std::fprintf(stderr, "%s\n", f.c_str());
  std::abort();
}
