// A file the converter was given cannot be used as it is: a malformed card,
// an unreadable file, an unknown format. The message says what and where;
// nothing has been changed when it is raised.
#pragma once
#include <stdexcept>
#include <string>

namespace vel::convert {

struct InputError : std::runtime_error {
  explicit InputError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vel::convert
