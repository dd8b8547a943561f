// Files of the program. Every name is looked up without regard to case
// (files copied from a DOS disk often arrive as "vellamor.dat") and created
// exactly as the program names it. A file "exists" when a regular file of
// that name does.
#pragma once
#include <string>

namespace vel {

// The path of the regular file in dir (which ends in "/") whose name matches
// name without regard to case, preferring the exact spelling; empty when
// there is none.
std::string FindFile(const std::string& dir, const std::string& name);
bool FileExists(const std::string& dir, const std::string& name);

}  // namespace vel
