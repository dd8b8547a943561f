// The lock that keeps starts of the resident copy (and the pop-up client
// that puts back the bindings of a copy that is gone) from acting at once.
// Its file exists only while someone holds it: each holder removes it as it
// lets go, and a lock taken on a file removed since is taken again on the
// one that is there now.
#pragma once
#include <string>

namespace vel::resident {

// Waits for the lock; -1 when its file cannot be made.
int TakeLockFile(const std::string& path);
// Removes the file and lets go; fd becomes -1.
void DropLockFile(int& fd, const std::string& path);

// The files beside a copy's socket STEM.sock: STEM.lock, and STEM.keys,
// the tmux commands that put back the bindings its hot keys had before.
std::string BesideSocket(const std::string& socketPath, const std::string& extension);

}  // namespace vel::resident
