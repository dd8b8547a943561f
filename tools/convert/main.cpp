// vellamor-convert: contacts in and out of Vellamor's address books.
#include <cstdio>
#include <string>
#include <vector>

#include "convert_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vel::convert::Outcome outcome = vel::convert::RunConverter(args, vel::ReadEnvironment());
  std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
  for (const std::string& line : outcome.messages) std::fprintf(stderr, "vellamor-convert: %s\n", line.c_str());
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "vellamor-convert: standard output: cannot be written\n");
    return vel::convert::kStatusError;
  }
  return outcome.status;
}
