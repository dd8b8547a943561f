// A command line read the usual way (getopt_long): "--name=value" and
// "--name value", "-x value", an unambiguous prefix of a long name, options
// before and after the other arguments, "--" ending the options and "-"
// an ordinary argument (standard input or output, as the caller reads it).
#pragma once
#include <span>
#include <string>
#include <vector>

namespace vel {

struct OptionSpec {
  const char* longName;    // without "--"
  char shortName;          // 0: none
  bool takesValue;
};

struct GivenOption {
  size_t spec;             // index into the specs
  std::string spelling;    // as given: "-o", "--output"
  std::string value;
};

struct ParsedCommandLine {
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // the other arguments, in order
  std::string error;                  // empty, or why the line cannot be read
};

// The arguments after the program's name. The order of the specs is the
// caller's: GivenOption::spec indexes them.
ParsedCommandLine ParseLongOptions(const std::vector<std::string>& args, std::span<const OptionSpec> specs);

}  // namespace vel
