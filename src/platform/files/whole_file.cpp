#include "platform/files/whole_file.h"

#include "platform/files/files.h"

namespace vel {

bool ReadWholeFile(const std::string& fullName, size_t largest, std::string& out) {
  for (size_t room = size_t{64} << 10;; room *= 8) {
    if (room > largest) room = largest + 1;
    if (!ReadFileHead(fullName, room, out)) return false;
    if (out.size() < room || room > largest) return true;
  }
}

}  // namespace vel
