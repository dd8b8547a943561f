#include "platform/resident/popup_client_path.h"

#include <unistd.h>

namespace vel {

namespace {
constexpr const char* kClientName = "vellamor-popup";
// Set by the build: the helpers' folder relative to the programs' folder.
#ifndef VEL_HELPERS_FROM_PROGRAMS
#define VEL_HELPERS_FROM_PROGRAMS "../libexec/vellamor"
#endif
}  // namespace

std::vector<std::string> PopupClientCandidates(const std::string& executablePath) {
  const std::string dir = executablePath.substr(0, executablePath.rfind('/') + 1);
  return {dir + kClientName, dir + VEL_HELPERS_FROM_PROGRAMS "/" + kClientName};
}

std::string FindPopupClient(const std::string& executablePath) {
  for (const std::string& path : PopupClientCandidates(executablePath))
    if (::access(path.c_str(), X_OK) == 0) return path;
  return {};
}

}  // namespace vel
