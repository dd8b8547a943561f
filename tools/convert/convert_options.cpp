#include "convert_options.h"

#include <charconv>

#include "interchange_contact.h"

namespace vel::convert {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

Format FormatNamed(const std::string& name) {
  std::string n = Lower(name);
  if (n == "vcard" || n == "vcf") return Format::VCard;
  if (n == "csv") return Format::Csv;
  throw UsageError("unknown format \"" + name + "\": vcard or csv");
}

Format FormatOfFileName(const std::string& path) {
  std::string n = Lower(path);
  if (n.ends_with(".vcf") || n.ends_with(".vcard")) return Format::VCard;
  if (n.ends_with(".csv")) return Format::Csv;
  return Format::None;
}

int NumberIn(const std::string& option, const std::string& text, int lowest) {
  int n = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < lowest || n > 999)
    throw UsageError(option + " needs a number from " + std::to_string(lowest) + " to 999, not \"" + text + "\"");
  return n;
}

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
    start = comma + 1;
  }
  return fields;
}

Command CommandNamed(const std::string& word) {
  if (word == "export") return Command::Export;
  if (word == "import") return Command::Import;
  if (word == "query") return Command::Query;
  if (word == "list") return Command::List;
  if (word == "rebuild") return Command::Rebuild;
  if (word == "sync") return Command::Sync;
  if (word == "merge-cards") return Command::MergeCards;
  if (word == "--help" || word == "-h" || word == "help") return Command::Help;
  if (word == "--version" || word == "-V") return Command::Version;
  throw UsageError("unknown command \"" + word + "\"");
}

// Walks the arguments after the command.
struct ArgumentWalk {
  explicit ArgumentWalk(const std::vector<std::string>& a) : args(a) {}
  const std::vector<std::string>& args;
  size_t at = 1;
  std::string option, joined;
  bool hasJoined = false;

  // The value of the current option: joined with "=" or the next argument.
  std::string Value() {
    if (hasJoined) return joined;
    if (at + 1 >= args.size()) throw UsageError(option + " needs a value");
    return args[++at];
  }
};

void TakeOption(Options& o, ArgumentWalk& w) {
  const std::string& opt = w.option;
  const bool exporting = o.command == Command::Export, importing = o.command == Command::Import;
  if (opt == "--fileid" || opt == "--catalogue" || opt == "--catalog") {
    if (o.dataSet != DataSetKind::Default) throw UsageError("give one data set: --fileid or --catalogue, once");
    const bool fileId = opt == "--fileid";
    o.dataSet = fileId ? DataSetKind::FileId : DataSetKind::Catalogue;
    o.number = NumberIn(opt, w.Value(), fileId ? 0 : 2);
  } else if (opt == "--format" && (exporting || importing)) {
    o.format = FormatNamed(w.Value());
  } else if (opt == "--vdir" && (exporting || importing)) {
    o.vdir = w.Value();
  } else if ((opt == "-o" || opt == "--output") && exporting) {
    o.outputFile = w.Value();
  } else if (opt == "--fields" && o.command == Command::List) {
    o.fields = FieldsNamed(w.Value());
  } else if (opt == "--force" && o.command == Command::Rebuild && !w.hasJoined) {
    o.force = true;
  } else {
    throw UsageError("unknown option \"" + opt + "\" for this command");
  }
}

void TakeWord(Options& o, const std::string& word) {
  if (o.command == Command::Sync && o.vdir.empty()) {
    o.vdir = word;
    return;
  }
  if (o.command == Command::MergeCards && (o.inputFile.empty() || o.outputFile.empty())) {
    (o.inputFile.empty() ? o.inputFile : o.outputFile) = word;
    return;
  }
  std::string& slot = o.command == Command::Import ? o.inputFile : o.queryText;
  if ((o.command != Command::Import && o.command != Command::Query) || !slot.empty())
    throw UsageError("unexpected argument \"" + word + "\"");
  slot = word;
}

void Complete(Options& o) {
  if (o.command == Command::Sync && o.vdir.empty()) throw UsageError("sync needs the DIR of cards to sync with");
  if (o.command == Command::MergeCards && o.outputFile.empty()) throw UsageError("merge-cards needs two card files");
  if (!o.vdir.empty() && (o.format != Format::None || !o.inputFile.empty() || !o.outputFile.empty()))
    throw UsageError("--vdir takes no FILE, -o or --format: one vCard file a contact");
  if (!o.vdir.empty()) o.format = Format::VCard;
  if (o.command == Command::Import && o.inputFile.empty() && o.vdir.empty()) throw UsageError("import needs the FILE to read");
  if (o.command == Command::Query && o.queryText.empty()) throw UsageError("query needs the text to look for");
  if (o.format == Format::None && o.command == Command::Import) o.format = FormatOfFileName(o.inputFile);
  if (o.format == Format::None && o.command == Command::Export) o.format = FormatOfFileName(o.outputFile);
  if (o.format == Format::None && (o.command == Command::Import || o.command == Command::Export))
    throw UsageError("give --format vcard or --format csv");
  if (o.command == Command::List && o.fields.empty())
    for (int i = 0; i < kFieldCount; ++i) o.fields.push_back(static_cast<Field>(i));
}

}  // namespace

Options ParseArguments(const std::vector<std::string>& args) {
  Options o;
  if (args.empty()) throw UsageError("no command given");
  o.command = CommandNamed(args[0]);
  if (o.command == Command::Help || o.command == Command::Version) return o;
  ArgumentWalk w(args);
  bool optionsEnded = false;
  for (; w.at < args.size(); ++w.at) {
    const std::string& arg = args[w.at];
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--help" || arg == "-h") return Options{};
      size_t eq = arg.find('=');
      w.hasJoined = eq != std::string::npos;
      w.option = arg.substr(0, eq);
      w.joined = w.hasJoined ? arg.substr(eq + 1) : std::string();
      TakeOption(o, w);
    } else {
      TakeWord(o, arg);
    }
  }
  Complete(o);
  return o;
}

std::string HelpText() {
  return
      "Usage: vellamor-convert COMMAND [OPTIONS] [DATA SET]\n"
      "Moves contacts between Vellamor's address books and vCard or CSV files.\n"
      "\n"
      "Commands:\n"
      "  export [--format vcard|csv] [-o FILE]  write the contacts in name order (vCard 3.0, or\n"
      "                                         CSV with a header row), to standard output\n"
      "                                         or FILE\n"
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
      "Fields: FirstName LastName Title Street Suite City State Zip Phone1 Phone2 Notes1 Notes2\n"
      "\n"
      "Files live in VELLAMOR_HOME when set, else beside the program when it holds its\n"
      "files there, else in $XDG_DATA_HOME/vellamor (~/.local/share/vellamor).\n"
      "\n"
      "Exit status: 0 done; 1 an error (nothing changed), or no contact matched a query;\n"
      "2 a wrong command line; 3 an import that had to skip contacts (each is reported).\n";
}

}  // namespace vel::convert
