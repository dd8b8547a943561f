// Work cut into pieces that run at once, one thread for each piece.
#pragma once
#include <cstddef>
#include <functional>

namespace vel {

// Runs job(0) .. job(count - 1) at once: job(0) on the calling thread, each
// other on a thread of its own, and returns when all have returned. A job
// must catch what it throws. A piece no thread can be had for runs on the
// calling thread after job(0).
void RunSideBySide(size_t count, const std::function<void(size_t)>& job);

// How many processors this process may run on (at least 1).
size_t ProcessorsToRunOn();

}  // namespace vel
