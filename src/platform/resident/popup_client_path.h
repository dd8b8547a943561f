// Where the pop-up client (vellamor-popup) is, found from the program's own
// location: beside it (the build folder, a portable folder), or where the
// install puts helpers, reached from the program's folder through the
// relative path the build was configured with (bin/ to
// libexec/vellamor/, whatever the install's folders are called).
#pragma once
#include <string>
#include <vector>

namespace vel {

// The places looked at, in order, for the program at executablePath.
std::vector<std::string> PopupClientCandidates(const std::string& executablePath);
// The first candidate that can be run; empty when none can.
std::string FindPopupClient(const std::string& executablePath);

}  // namespace vel
