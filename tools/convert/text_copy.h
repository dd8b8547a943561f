// Text copied into a string that keeps its room from the last value.
#pragma once
#include <string>
#include <string_view>

namespace vel::convert {

// out = text, where text is never part of out. assign() would allow for
// that, at some cost on each of the short values a reader copies for every
// line and field; clear() and append() copy straight into the room.
inline void CopyInto(std::string& out, std::string_view text) {
  out.clear();
  out.append(text);
}

}  // namespace vel::convert
