// The converter as a whole: the command line, the data directory, the input
// file, and every failure turned into a message and an exit status.
#include <new>

#include "convert_commands.h"
#include "input_error.h"
#include "platform/core/build_version.h"
#include "platform/files/named_input.h"
#include "platform/core/run_time_error.h"
#include "platform/files/program_directory.h"

namespace vel::convert {

namespace {

// Larger than any address book file: a guard against reading a disk image.
constexpr size_t kLargestInput = 64u << 20;

// The file to import, "-" standard input; the path exactly as given.
void ReadInput(const std::string& path, InputBytes& bytes) {
  if (!ReadNamedInputBytes(path, kLargestInput, bytes)) throw InputError("no such file");
  if (bytes.View().size() > kLargestInput) throw InputError("larger than 64 MiB, not an address book file");
}

Outcome Dispatch(const Options& o, const Environment& env, OutputSink* out) {
  if (o.command == Command::Help) return {HelpText(), {}, 0};
  if (o.command == Command::MergeCards) return RunMergeCards(o);
  if (o.command == Command::Version) return {std::string("vellamor-convert ") + kVersionText + "\n", {}, 0};
  // The input is read before the data directory is looked for or made, and
  // before its format is asked for: a missing file is said to be missing.
  const bool fromFile = o.command == Command::Import && o.vdir.empty();
  InputBytes input;
  if (fromFile) ReadInput(o.inputFile, input);
  if (fromFile && o.format == Format::None)
    throw UsageError((o.inputFile == "-" ? std::string("standard input has no name to say")
                                          : "the name \"" + o.inputFile + "\" does not say") +
                     " the format: give --format vcard or --format csv");
  const std::string programDir = ProgramDirectory(env);
  switch (o.command) {
    case Command::Export: return RunExport(o, programDir, out);
    case Command::Import: return RunImport(o, programDir, input.View());
    case Command::Query: return RunQuery(o, programDir);
    case Command::List: return RunList(o, programDir);
    case Command::Sync: return RunSync(o, programDir);
    default: return RunRebuild(o, programDir);
  }
}

Outcome Failure(int status, const std::string& message) { return {{}, {message}, status}; }

}  // namespace

Outcome RunConverter(const std::vector<std::string>& args, const Environment& env, OutputSink* out) {
  Options o;
  try {
    o = ParseArguments(args);
  } catch (const UsageError& e) {
    return Failure(kStatusUsage, std::string(e.what()) + " (vellamor-convert --help lists the commands)");
  }
  try {
    return Dispatch(o, env, out);
  } catch (const UsageError& e) {
    return Failure(kStatusUsage, std::string(e.what()) + " (vellamor-convert --help lists the commands)");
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
