#include "platform/files/whole_file.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/files/files.h"

namespace vel {

namespace {
// The room of the first try: the file's size as it is now and one byte more,
// which tells a file that grew meanwhile; a guess where it cannot be told.
size_t FirstRoom(const std::string& fullName) {
  struct stat st {};
  if (::stat(ResolveFile(fullName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return size_t{64} << 10;
  return static_cast<size_t>(st.st_size) + 1;
}
}  // namespace

bool ReadWholeFile(const std::string& fullName, size_t largest, std::string& out) {
  // Each try clears all its room before reading into it: a room of the
  // file's own size, not one of many times that.
  for (size_t room = FirstRoom(fullName);; room *= 8) {
    room = std::min(room, largest + 1);
    if (!ReadFileHead(fullName, room, out)) return false;
    if (out.size() < room || room > largest) return true;
  }
}

}  // namespace vel
