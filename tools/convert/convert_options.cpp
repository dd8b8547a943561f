/*
 * Turns the argument list into one Options value, or raises UsageError with a message that says
 * what is wrong. Two tables drive it: one row a command, naming where its operands go, and one row
 * an option, naming the commands it belongs to and the function that stores its value.
 * ParseArguments splits the arguments with ParseLongOptions, handles help and version first, then
 * finds the command, takes its options and places its operands. Complete runs last, since its
 * cross checks and defaults need all of these in place. The help text is written by hand and
 * follows neither table by itself.
 */
#include "convert_options.h"

#include <algorithm>
#include <charconv>

#include "interchange_contact.h"
#include "platform/core/long_options.h"

namespace vel::convert {

namespace {

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 text in a file name pass
// through unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Takes the value of --format in any case, so "VCF" and "vCard" both give VCard. An unknown name
// is an error here, while FormatOfFileName answers None and leaves the decision to Complete.
Format FormatNamed(const std::string& name) {
  std::string n = Lower(name);
  if (n == "vcard" || n == "vcf") return Format::VCard;
  if (n == "csv") return Format::Csv;
  throw UsageError("unknown format \"" + name + "\": vcard or csv");
}

// Judges by the ending alone and never opens the file. "Book.CSV" gives Csv; "-" and
// "contacts.txt" give None.
Format FormatOfFileName(const std::string& path) {
  std::string n = Lower(path);
  if (n.ends_with(".vcf") || n.ends_with(".vcard")) return Format::VCard;
  if (n.ends_with(".csv")) return Format::Csv;
  return Format::None;
}

// The whole text must be the number: from_chars skips no blanks and stops at the first character
// that is no digit, so "12x" fails because end falls short of the text's end. A number too large
// for an int comes back as an error, and "1000" fails the range test. Leading zeros are accepted:
// "007" is 7.
int NumberIn(const std::string& option, const std::string& text, int lowest) {
  int n = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < lowest || n > 999)
    throw UsageError(option + " needs a number from " + std::to_string(lowest) + " to 999, not \"" + text + "\"");
  return n;
}

// Keeps the order given, and a name given twice is listed twice. Names match in any case, but
// blanks around them are not removed. The loop runs while start <= size, so an empty list or a
// comma at the end still yields one empty name, which is refused as unknown.
std::vector<Field> FieldsNamed(const std::string& list) {
  std::vector<Field> fields;
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string name = Lower(list.substr(start, comma - start));
    bool known = false;
    for (int i = 0; i < kFieldCount && !known; ++i) {
      if (Lower(kFieldNames[static_cast<size_t>(i)]) != name) continue;
      fields.push_back(static_cast<Field>(i));
      known = true;
    }
    if (!known) throw UsageError("unknown field \"" + list.substr(start, comma - start) + "\" in --fields");
    // For "Zip,City" the first comma is at 3, so start becomes 4; the second search finds none,
    // comma is set to 8, and start becomes 9, past the size of 8, which ends the loop.
    start = comma + 1;
  }
  return fields;
}

// The commands: their word, and the arguments other than options each takes.
struct CommandRule {
  const char* word;
  Command command;
  // A pointer to the member of Options that receives the text, so ParseArguments can fill it
  // without a case for each command.
  std::string Options::*operand;  // the first argument it takes, or none
  std::string Options::*second;   // a second one, or none
  const char* operandName;        // for the message when one is missing (import: Complete says it)
};
// Version has no row, as it is reached through --version only. merge-cards borrows inputFile and
// outputFile for its two cards, so code that treats outputFile as the -o value has to look at the
// command first.
const CommandRule kCommands[] = {
    {"export", Command::Export, nullptr, nullptr, nullptr},
    // import's FILE may be --vdir's DIR instead.
    {"import", Command::Import, &Options::inputFile, nullptr, nullptr},
    {"query", Command::Query, &Options::queryText, nullptr, "query needs the text to look for"},
    {"list", Command::List, nullptr, nullptr, nullptr},
    {"rebuild", Command::Rebuild, nullptr, nullptr, nullptr},
    {"sync", Command::Sync, &Options::vdir, nullptr, "sync needs the DIR of cards to sync with"},
    {"merge-cards", Command::MergeCards, &Options::inputFile, &Options::outputFile, "merge-cards needs two card files"},
    {"help", Command::Help, nullptr, nullptr, nullptr},
};

// The options: the commands each belongs to (none listed: every command)
// and what it sets. A new option is one row.
struct OptionRule {
  OptionSpec spec;
  std::vector<Command> commands;
  // A plain function pointer: the lambdas in the table must capture nothing.
  void (*take)(Options& o, const GivenOption& given);
};

// A kind other than Default marks that a data set was already given, so a second one is refused
// even when it repeats the first. The lowest number is 0 for --fileid and 2 for --catalogue.
void TakeDataSet(Options& o, const GivenOption& given, DataSetKind kind) {
  if (o.dataSet != DataSetKind::Default) throw UsageError("give one data set: --fileid or --catalogue, once");
  o.dataSet = kind;
  o.number = NumberIn(given.spelling, given.value, kind == DataSetKind::FileId ? 0 : 2);
}

// The order matters at the top: ParseArguments picks out help and version as the rows with an
// index below 2, so new rows go after them. A row's index is also the GivenOption's spec, because
// the specs are handed to the parser in this order.
const OptionRule kOptions[] = {
    {{"help", 'h', false}, {}, [](Options& o, const GivenOption&) { o.help = true; }},
    {{"version", 'V', false}, {}, [](Options& o, const GivenOption&) { o.version = true; }},
    {{"fileid", 0, true}, {}, [](Options& o, const GivenOption& g) { TakeDataSet(o, g, DataSetKind::FileId); }},
    {{"catalogue", 0, true}, {}, [](Options& o, const GivenOption& g) { TakeDataSet(o, g, DataSetKind::Catalogue); }},
    {{"catalog", 0, true}, {}, [](Options& o, const GivenOption& g) { TakeDataSet(o, g, DataSetKind::Catalogue); }},
    {{"format", 0, true}, {Command::Export, Command::Import},
     [](Options& o, const GivenOption& g) { o.format = FormatNamed(g.value); }},
    {{"output", 'o', true}, {Command::Export}, [](Options& o, const GivenOption& g) { o.outputFile = g.value; }},
    {{"vdir", 0, true}, {Command::Export, Command::Import}, [](Options& o, const GivenOption& g) { o.vdir = g.value; }},
    {{"fields", 0, true}, {Command::List}, [](Options& o, const GivenOption& g) { o.fields = FieldsNamed(g.value); }},
    {{"force", 0, false}, {Command::Rebuild}, [](Options& o, const GivenOption&) { o.force = true; }},
};

// The word must match exactly, case included. The reference points into the static table and stays
// valid after the return.
const CommandRule& CommandNamed(const std::string& word) {
  for (const CommandRule& rule : kCommands)
    if (word == rule.word) return rule;
  throw UsageError("unknown command \"" + word + "\"");
}

bool Applies(const OptionRule& rule, Command command) {
  return rule.commands.empty() || std::find(rule.commands.begin(), rule.commands.end(), command) != rule.commands.end();
}

// The steps build on each other. "-o -" is cleared first, so that it counts as no -o in the --vdir
// check and in the choice of format. --vdir then fixes the format as VCard before any file name is
// looked at. An import may leave here with Format::None, but an export may not: "export -o
// contacts.txt" without --format is refused.
void Complete(Options& o) {
  if (o.outputFile == "-" && o.command == Command::Export) o.outputFile.clear();  // standard output, as without -o
  if (!o.vdir.empty() && o.command != Command::Sync &&
      (o.format != Format::None || !o.inputFile.empty() || !o.outputFile.empty()))
    throw UsageError("--vdir takes no FILE, -o or --format: one vCard file a contact");
  // Holds for sync as well, whose DIR was stored in vdir as an operand.
  if (!o.vdir.empty()) o.format = Format::VCard;
  if (o.command == Command::Import && o.inputFile.empty() && o.vdir.empty())
    throw UsageError("import needs the FILE to read");
  if (o.format == Format::None && o.command == Command::Import) o.format = FormatOfFileName(o.inputFile);
  if (o.format == Format::None && o.command == Command::Export)
    o.format = o.outputFile.empty() ? Format::VCard : FormatOfFileName(o.outputFile);
  if (o.format == Format::None && o.command == Command::Export)
    throw UsageError("the name \"" + o.outputFile + "\" does not say the format: give --format vcard or --format csv");
  // Without --fields every field is listed, in record order.
  if (o.command == Command::List && o.fields.empty())
    for (int i = 0; i < kFieldCount; ++i) o.fields.push_back(static_cast<Field>(i));
}

}  // namespace

Options ParseArguments(const std::vector<std::string>& args) {
  std::vector<OptionSpec> specs;
  for (const OptionRule& rule : kOptions) specs.push_back(rule.spec);
  const ParsedCommandLine line = ParseLongOptions(args, specs);
  if (!line.error.empty()) throw UsageError(line.error);
  Options o;
  // A first pass for these two alone, before the command is looked at, so that "--help" needs no
  // command and is not stopped by an unknown one. With both given, help is chosen over version.
  for (const GivenOption& given : line.options)
    if (given.spec < 2) kOptions[given.spec].take(o, given);  // --help and --version win over all else
  if (o.help || o.version) {
    o.command = o.help ? Command::Help : Command::Version;
    return o;
  }
  if (line.operands.empty()) throw UsageError("no command given");
  const CommandRule& command = CommandNamed(line.operands[0]);
  o.command = command.command;
  // Returns before the other options and operands are checked, so "help list" is accepted.
  if (o.command == Command::Help) return o;
  // Options are taken in the order given: a later --format or -o replaces an earlier one, while a
  // second data set is refused by TakeDataSet.
  for (const GivenOption& given : line.options) {
    if (!Applies(kOptions[given.spec], o.command))
      throw UsageError("unknown option \"" + given.spelling + "\" for this command");
    kOptions[given.spec].take(o, given);
  }
  // operands[0] is the command word, so operand i belongs in slot i - 1. merge-cards has two
  // slots: its files are operands 1 and 2, and an operand 3 is unexpected. A command without slots
  // refuses its first operand.
  std::vector<std::string Options::*> slots;
  if (command.operand != nullptr) slots.push_back(command.operand);
  if (command.second != nullptr) slots.push_back(command.second);
  for (size_t i = 1; i < line.operands.size(); ++i) {
    if (i > slots.size()) throw UsageError("unexpected argument \"" + line.operands[i] + "\"");
    o.*slots[i - 1] = line.operands[i];
  }
  // Tests the stored text and not the number of operands, so an empty argument, as in query "",
  // counts as missing too.
  if (command.operandName != nullptr)
    for (std::string Options::*slot : slots)
      if ((o.*slot).empty()) throw UsageError(command.operandName);
  Complete(o);
  return o;
}

// Nothing here is made from the tables: a new command, option or field name has to be added by
// hand, and the exit statuses kept equal to the kStatus constants in convert_commands.h.
std::string HelpText() {
  return
      "Usage: vellamor-convert COMMAND [OPTIONS] [DATA SET]\n"
      "Moves contacts between Vellamor's address books and vCard or CSV files.\n"
      "\n"
      "Commands:\n"
      "  export [--format vcard|csv] [-o FILE]  write the contacts in name order (vCard 3.0, or\n"
      "                                         CSV with a header row), to standard output\n"
      "                                         (also -o -) or FILE\n"
      "  export --vdir DIR                      one UID.vcf a contact in DIR (khard, vdirsyncer)\n"
      "  import [--format vcard|csv] FILE       add the contacts of FILE (\"-\": standard input);\n"
      "                                         reads vCard 2.1, 3.0 and 4.0, and CSV; a card\n"
      "                                         whose UID is there already updates its contact\n"
      "  import --vdir DIR                      the same for every .vcf file in DIR\n"
      "  sync DIR                               make the data set and the cards in DIR agree,\n"
      "                                         both ways (run it before and after vdirsyncer)\n"
      "  merge-cards A B                        for vdirsyncer's conflict_resolution: the card of\n"
      "                                         a contact changed on both sides, A's fields and\n"
      "                                         both cards' further details, written to both\n"
      "  query STRING                           mutt's query format: an e-mail address a line,\n"
      "                                         of the contacts whose name, address or number\n"
      "                                         holds STRING\n"
      "  list [--fields NAME,...]               one contact a line, fields separated by tabs\n"
      "  rebuild [--force]                      a new key file from the records of the data file,\n"
      "                                         when the key file is lost or damaged; the old one\n"
      "                                         is kept as KEYFILE.damaged\n"
      "\n"
      "Data set (default: the default file, VELLAMOR.DAT):\n"
      "  --fileid N      as the program's /FILEID=N: VELLDATA.nnn and VELLKEYS.nnn (0 to 999)\n"
      "  --catalogue N   the file catalogue's number N: 2 the default file, 3 to 999\n"
      "                  VELLAMOR.nnn and VELLKEY.nnn\n"
      "\n"
      "Without --format the format follows the file's ending (.vcf, .vcard, .csv); standard\n"
      "output is vCard. Options may come before or after the command; -- ends them.\n"
      "\n"
      "Fields: FirstName LastName Title Street Suite City State Zip Phone1 Phone2 Notes1 Notes2\n"
      "\n"
      "Files live in VELLAMOR_HOME when set, else beside the program when it holds its\n"
      "files there, else in $XDG_DATA_HOME/vellamor (~/.local/share/vellamor).\n"
      "\n"
      "Exit status: 0 done; 1 an error (nothing changed), or no contact matched a query;\n"
      "2 a wrong command line; 3 an import that had to skip contacts (each is reported).\n";
}

}  // namespace vel::convert
