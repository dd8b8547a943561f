/*
 * Fills a string with bytes from one of two sources, chosen by a flag shared by all callers:
 * getrandom, or a seeded sequence that advances one step per byte.
 */
#include "platform/files/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/files/files.h"

namespace vel {

namespace {
bool repeating = false;
uint64_t state = 0;

// splitmix64: a known sequence from a seed.
uint64_t NextRepeated() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void RepeatRandomBytes(uint64_t seed) {
  repeating = true;
  state = seed;
}

void UseSystemRandomBytes() { repeating = false; }

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  if (repeating) {
    for (char& c : out) c = static_cast<char>(NextRepeated() & 0xFF);
    return out;
  }
  size_t got = 0;
  // getrandom may give fewer bytes than asked or be interrupted by a signal, so got marks where
  // the next call goes on.
  while (got < n) {
    ssize_t r = ::getrandom(out.data() + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) RaiseSystemError(errno, "the system's random generator");
    got += static_cast<size_t>(r);
  }
  return out;
}

}  // namespace vel
