// What a user of any other program types first: --help (or -h) and
// --version, given as words of their own. --help shows the usage screen as
// "/?" does; --version prints one line. Neither starts the program proper,
// so neither creates a directory or a file.
#pragma once
#include <string>

#include "platform/core/build_version.h"  // kVersionText

namespace vel {

inline constexpr const char* kProductName = "Vellamor";

enum class InfoRequest { None, Help, Version };

// The first of the words --help, -h and --version among the arguments after
// the program name; None when there is none of them.
InfoRequest InfoRequestOf(int argc, char** argv);

// "Vellamor 5.0a" and a new line.
std::string VersionLine();

}  // namespace vel
