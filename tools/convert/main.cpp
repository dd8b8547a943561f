// vellamor-convert: contacts in and out of Vellamor's address books.
#include <cstdio>
#include <string>
#include <vector>

#include "convert_commands.h"
#include "platform/core/short_run_heap.h"

namespace {
// Standard output as an export makes it, in pieces; a piece that cannot be
// written is remembered (and no more are tried), to be reported at the end.
struct StandardOutput final : vel::convert::OutputSink {
  bool failed = false;
  void Write(std::string_view bytes) override {
    if (!failed && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) failed = true;
  }
};
}  // namespace

int main(int argc, char** argv) {
  vel::KeepHeapForShortRun();
  // The pieces of an export are large: each goes out in one write, through
  // no buffer of the stream's own.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::vector<std::string> args(argv + 1, argv + argc);
  StandardOutput standardOutput;
  const vel::convert::Outcome outcome = vel::convert::RunConverter(args, vel::ReadEnvironment(), &standardOutput);
  standardOutput.Write(outcome.output);
  // A message quotes names and values from the files and the command line:
  // WriteDiagnostic shows their control bytes as escapes.
  for (const std::string& line : outcome.messages) vel::WriteDiagnostic("vellamor-convert: " + line);
  if (std::fflush(stdout) != 0 || standardOutput.failed) {
    vel::WriteDiagnostic("vellamor-convert: standard output: cannot be written");
    return vel::convert::kStatusError;
  }
  return outcome.status;
}
