// A whole file of unknown size read without taking room for the largest it
// may be: ReadFileHead takes room for all it may read, so a read allowing
// 64 MiB costs 64 MiB of fresh pages even for a file of a few kilobytes.
#pragma once
#include <cstddef>
#include <string>

namespace vel {

// The file fullName (found without regard to case) into out, read in tries
// of growing size; false when there is no such file. A file larger than
// largest gives more than largest bytes (so the caller can tell), never
// much more.
bool ReadWholeFile(const std::string& fullName, size_t largest, std::string& out);

}  // namespace vel
