/*
 * Scans the arguments from left to right and lets the first recognised word win, so "--version -h"
 * asks for the version, not help.
 */
#include "startup/info_options.h"

#include <string_view>

namespace vel {

InfoRequest InfoRequestOf(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") return InfoRequest::Help;
    if (word == "--version") return InfoRequest::Version;
  }
  return InfoRequest::None;
}

std::string VersionLine() { return std::string(kProductName) + " " + kVersionText + "\n"; }

}  // namespace vel
