// The monkey's choices: from a seeded generator (the test) or from the bytes
// of a fuzzer's input (then the script ends when the bytes do).
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>

namespace vel::test {

struct MonkeyDice {
  std::mt19937_64 rng;
  const uint8_t* bytes = nullptr;
  size_t size = 0, pos = 0;
  bool fromBytes = false;

  explicit MonkeyDice(uint64_t seed) : rng(seed) {}
  MonkeyDice(const uint8_t* data, size_t n) : rng(n), bytes(data), size(n), fromBytes(true) {}

  bool Spent() const { return fromBytes && pos >= size; }
  // A number from 0 to n - 1 (n >= 1); 0 once the bytes are spent.
  int Below(int n) {
    if (n <= 1) return 0;
    if (!fromBytes) return static_cast<int>(rng() % static_cast<uint64_t>(n));
    if (pos >= size) return 0;
    uint32_t v = bytes[pos++];
    if (n > 256 && pos < size) v = v << 8 | bytes[pos++];
    return static_cast<int>(v % static_cast<uint32_t>(n));
  }
  bool OneIn(int n) { return Below(n) == 0; }
};

}  // namespace vel::test
