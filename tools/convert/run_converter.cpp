// The converter as a whole: the command line, the data directory, the input
// file, and every failure turned into a message and an exit status.
#include <cstdio>
#include <new>

#include "convert_commands.h"
#include "input_error.h"
#include "platform/run_time_error.h"
#include "startup/app_state.h"
#include "startup/program_directory.h"

namespace vel::convert {

namespace {

// Larger than any address book file: a guard against reading a disk image.
constexpr size_t kLargestInput = 64u << 20;

std::string StandardInput() {
  std::string text;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, stdin)) > 0;) {
    text.append(buf, n);
    if (text.size() > kLargestInput) break;
  }
  if (std::ferror(stdin)) throw InputError("standard input cannot be read");
  return text;
}

std::string InputText(const std::string& path) {
  std::string text;
  if (path == "-") {
    text = StandardInput();
  } else {
    // ReadFileHead takes room for as much as it may read: a small try first,
    // larger ones only for a larger file.
    for (size_t room = size_t{64} << 10;; room *= 4) {
      if (!ReadFileHead(path, room, text)) throw InputError("no such file");
      if (text.size() < room || room > kLargestInput) break;
    }
  }
  if (text.size() > kLargestInput) throw InputError("larger than 64 MiB, not an address book file");
  return text;
}

Outcome Dispatch(const Options& o, const Environment& env) {
  if (o.command == Command::Help) return {HelpText(), {}, 0};
  if (o.command == Command::MergeCards) return RunMergeCards(o);
  if (o.command == Command::Version) return {"vellamor-convert " + StartupState().versionText + "\n", {}, 0};
  // The input is read before the data directory is looked for or made.
  const bool fromFile = o.command == Command::Import && o.vdir.empty();
  const std::string input = fromFile ? InputText(o.inputFile) : std::string();
  const std::string programDir = ProgramDirectory(env);
  switch (o.command) {
    case Command::Export: return RunExport(o, programDir);
    case Command::Import: return RunImport(o, programDir, input);
    case Command::Query: return RunQuery(o, programDir);
    case Command::List: return RunList(o, programDir);
    case Command::Sync: return RunSync(o, programDir);
    default: return RunRebuild(o, programDir);
  }
}

Outcome Failure(int status, const std::string& message) { return {{}, {message}, status}; }

}  // namespace

Outcome RunConverter(const std::vector<std::string>& args, const Environment& env) {
  Options o;
  try {
    o = ParseArguments(args);
  } catch (const UsageError& e) {
    return Failure(kStatusUsage, std::string(e.what()) + " (vellamor-convert --help lists the commands)");
  }
  try {
    return Dispatch(o, env);
  } catch (const InputError& e) {
    const std::string file = o.command == Command::Import ? o.inputFile + ": " : std::string();
    return Failure(kStatusError, file + e.what());
  } catch (const RunTimeError& e) {
    return Failure(kStatusError, std::string(e.what()) + " (run-time error " + std::to_string(e.number) + ")");
  } catch (const std::bad_alloc&) {
    return Failure(kStatusError, "out of memory");
  }
}

}  // namespace vel::convert
