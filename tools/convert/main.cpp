// vellamor-convert: contacts in and out of Vellamor's address books.
#include <cstdio>
#include <string>
#include <vector>

#include "convert_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vel::convert::Outcome outcome = vel::convert::RunConverter(args, vel::ReadEnvironment());
  std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
  // A message quotes names and values from the files and the command line:
  // WriteDiagnostic shows their control bytes as escapes.
  for (const std::string& line : outcome.messages) vel::WriteDiagnostic("vellamor-convert: " + line);
  if (std::fflush(stdout) != 0) {
    vel::WriteDiagnostic("vellamor-convert: standard output: cannot be written");
    return vel::convert::kStatusError;
  }
  return outcome.status;
}
