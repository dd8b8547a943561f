// Random bytes from the system's generator, for identities that must differ
// across data sets and machines (the UID of a contact).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vel {

// n bytes from getrandom; a generator that cannot be read is run-time error 75.
std::string RandomBytes(size_t n);

// For tests that compare the files of two runs: from now on RandomBytes
// gives the same bytes after every call with the same seed.
void RepeatRandomBytes(uint64_t seed);
// Back to the system's generator (a test that repeated the bytes ends).
void UseSystemRandomBytes();

}  // namespace vel
