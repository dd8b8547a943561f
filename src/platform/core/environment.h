// The process's surroundings, read once at start: its environment variables,
// the path of its own executable and the account's home directory. Start-up
// decides from these where the program's files live.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace vel {

struct Environment {
  std::map<std::string, std::string> variables;
  std::string executablePath;  // empty when it cannot be found
  // The home directory of the user account, looked up only when HOME is
  // unset or empty (the one case it is used); may be empty.
  std::string accountHome;

  // The value of a variable; empty when it is not set or set to nothing.
  std::string Value(const std::string& name) const {
    auto it = variables.find(name);
    return it == variables.end() ? std::string() : it->second;
  }
};

// The environment of this process.
Environment ReadEnvironment();

// Creates dir and any missing parents with mode 0700 (they may hold personal
// data); directories that exist are left as they are. Raises the mapped
// run-time error when it cannot (76 a part is not a directory, 70 not
// allowed, 61 disk full, 75 any other failure).
void MakePrivateDirectory(const std::string& dir);

// A line for standard error, for the rare failure that has no screen to go to;
// what came from outside in it is shown as PrintableText shows it.
void WriteDiagnostic(std::string_view text);
// Text for standard output as it is (no line end added).
void WriteStandardOutput(std::string_view text);

}  // namespace vel
