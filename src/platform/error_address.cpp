#include <cstdint>
#include <string_view>

#include "platform/run_time_error.h"

namespace vel {

namespace {
constexpr long kLinesPerFile = 10000;
constexpr uint32_t kFileCodes = 200000;  // file code x 10000 + line stays below 2^31

// The path from the innermost "src/" or "tools/" folder on, else the file
// name: whatever lies above the checkout changes nothing.
std::string_view SourcePath(std::string_view path) {
  size_t from = std::string_view::npos;
  for (std::string_view root : {"/src/", "/tools/"}) {
    const size_t at = path.rfind(root);
    if (at != std::string_view::npos && (from == std::string_view::npos || at > from)) from = at;
  }
  if (from != std::string_view::npos) return path.substr(from + 1);
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// FNV-1a: the same code for the same name on every machine.
uint32_t FileCode(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h % kFileCodes;
}
}  // namespace

long ErrorAddressOf(const ErrorPlace& at) {
  const long line = static_cast<long>(at.line()) % kLinesPerFile;
  return static_cast<long>(FileCode(SourcePath(at.file_name()))) * kLinesPerFile + line;
}

}  // namespace vel
