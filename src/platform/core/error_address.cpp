#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/run_time_error.h"

namespace vel {

namespace {
constexpr long kLinesPerFile = 10000;
constexpr uint32_t kFileCodes = 200000;  // file code x 10000 + line stays below 2^31

// The path from the innermost "src/" or "tools/" folder on, else the file
// name: whatever lies above the checkout changes nothing.
std::string SourcePath(std::string_view path) {
  const std::string rooted = "/" + std::string(path);  // a relative "src/..." counts too
  size_t from = std::string::npos;
  for (std::string_view root : {"/src/", "/tools/"}) {
    const size_t at = rooted.rfind(root);
    if (at != std::string::npos && (from == std::string::npos || at > from)) from = at;
  }
  if (from == std::string::npos) from = rooted.rfind('/');
  return rooted.substr(from + 1);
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

long ErrorAddressAt(std::string_view file, long line) {
  return static_cast<long>(FileCode(SourcePath(file))) * kLinesPerFile + line % kLinesPerFile;
}

long ErrorAddressOf(const ErrorPlace& at) { return ErrorAddressAt(at.file, static_cast<long>(at.line)); }

}  // namespace vel
