/*
 * Turns an argument list into options, operands or one error text by driving getopt_long. The
 * specs are translated into its short and long tables, with each long option's return value
 * carrying its spec's index, so a result leads straight back to the spec. The loop stops at the
 * first bad option and returns what was read before it together with the error. getopt_long keeps
 * its state in globals, so calls must not overlap.
 */
#include "platform/core/long_options.h"

#include <getopt.h>

#include <string_view>

namespace vel {

namespace {
// getopt_long's own value for a long option: past every character.
constexpr int kLongBase = 256;

// "--name" of "--name=value", the whole argument otherwise.
std::string NamePart(const std::string& arg) {
  return arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg;
}

// Why getopt_long refused a long option: unknown, or the start of several.
std::string Refusal(const std::string& name, std::span<const OptionSpec> specs) {
  std::string candidates;
  int count = 0;
  for (const OptionSpec& s : specs) {
    // The "--" test comes first because substr(2) throws on a name shorter than two characters.
    if (!name.starts_with("--") || !std::string_view(s.longName).starts_with(std::string_view(name).substr(2))) continue;
    candidates += (count++ ? ", --" : "--") + std::string(s.longName);
  }
  if (count > 1) return "ambiguous option \"" + name + "\": " + candidates;
  return "unknown option \"" + name + "\"";
}
}  // namespace

ParsedCommandLine ParseLongOptions(const std::vector<std::string>& args, std::span<const OptionSpec> specs) {
  ParsedCommandLine parsed;
  std::vector<std::string> words = {"program"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here on.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // "-": other arguments come back in their place (as option 1), whatever
  // POSIXLY_CORRECT says; ":": a missing value is told from an unknown option.
  std::string shorts = "-:";
  std::vector<option> longs;
  for (size_t i = 0; i < specs.size(); ++i) {
    longs.push_back({specs[i].longName, specs[i].takesValue ? required_argument : no_argument, nullptr,
                     kLongBase + static_cast<int>(i)});
    if (specs[i].shortName != 0) (shorts += specs[i].shortName) += specs[i].takesValue ? ":" : "";
  }
  longs.push_back({nullptr, 0, nullptr, 0});
  const int argc = static_cast<int>(words.size());
  opterr = 0;
  optind = 0;  // a fresh scan
  for (;;) {
    // Taken before the call, which moves optind on; a refusal needs the word it began with.
    const int at = optind == 0 ? 1 : optind;
    const int c = ::getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    const std::string arg = at < argc ? words[static_cast<size_t>(at)] : std::string();
    if (c == 1) {
      parsed.operands.emplace_back(optarg);
    } else if (c == '?' || c == ':') {
      // optopt holds the character of a refused short option, 0 for an unknown long one and
      // kLongBase or more for a known long one.
      const std::string name = optopt != 0 && optopt < kLongBase ? std::string("-") + static_cast<char>(optopt) : NamePart(arg);
      parsed.error = c == ':' ? name + " needs a value" : Refusal(name, specs);
      // A known long option refused with '?' was a flag given "=value".
      if (c == '?' && optopt >= kLongBase) parsed.error = NamePart(arg) + " takes no value";
      return parsed;
    } else {
      size_t spec = 0;
      if (c >= kLongBase) {
        spec = static_cast<size_t>(c - kLongBase);
      } else {
        while (spec < specs.size() && specs[spec].shortName != c) ++spec;
      }
      // A long name is spelled in full even when a prefix was typed: "--out" is reported as
      // "--output".
      const std::string spelling = c >= kLongBase ? "--" + std::string(specs[spec].longName) : std::string("-") + static_cast<char>(c);
      parsed.options.push_back({spec, spelling, optarg != nullptr ? optarg : ""});
    }
  }
  // Words after "--" are left unscanned by the loop.
  for (int i = optind; i < argc; ++i) parsed.operands.push_back(words[static_cast<size_t>(i)]);
  return parsed;
}

}  // namespace vel
