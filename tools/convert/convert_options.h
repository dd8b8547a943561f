// The converter's command line:
//
//   vellamor-convert export  [--format vcard|csv] [-o FILE] [DATA SET]
//   vellamor-convert export  --vdir DIR                     [DATA SET]
//   vellamor-convert import  [--format vcard|csv] FILE      [DATA SET]
//   vellamor-convert import  --vdir DIR                     [DATA SET]
//   vellamor-convert sync    DIR                            [DATA SET]
//   vellamor-convert merge-cards A B     (vdirsyncer's conflict_resolution command)
//   vellamor-convert query   STRING                         [DATA SET]
//   vellamor-convert list    [--fields NAME,...]            [DATA SET]
//   vellamor-convert rebuild [--force]                      [DATA SET]
//   vellamor-convert --help | --version
//
// DATA SET is --fileid N (the program's "/FILEID=": VELLDATA.nnn and
// VELLKEYS.nnn, 0 the default file) or --catalogue N (the file catalogue's
// number: 2 the default file, 3 and up VELLAMOR.nnn and VELLKEY.nnn);
// without either, the default file. Options are read the usual way
// (long_options.h): before or after the command, "--name=value" or
// "--name value", "--" ending them. "-o -" and no -o are standard output;
// import's FILE "-" is standard input.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "store/contact_record.h"

namespace vel::convert {

enum class Command { Help, Version, Export, Import, Query, List, Rebuild, Sync, MergeCards };
enum class Format { None, VCard, Csv };
enum class DataSetKind { Default, FileId, Catalogue };

struct Options {
  Command command = Command::Help;
  Format format = Format::None;
  DataSetKind dataSet = DataSetKind::Default;
  int number = 0;              // of --fileid or --catalogue
  std::string outputFile;      // -o; empty: standard output
  std::string inputFile;       // import's FILE; "-" is standard input
  std::string queryText;
  std::vector<Field> fields;   // list --fields; all twelve when not given
  bool force = false;          // rebuild a sound key file too
  bool help = false, version = false;  // --help, --version: given anywhere, they win
  std::string vdir;            // export and import --vdir, sync's DIR: one card a file
};

// A command line that cannot be carried out; the message says why.
struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// The arguments after the program name. Raises UsageError. The format of
// export and import, when not given, comes from the file name's ending
// (".vcf", ".vcard", ".csv"); an export to standard output is vCard. An
// import whose name does not say is left at Format::None: the file is read
// first, so that a missing one is reported as missing.
Options ParseArguments(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace vel::convert
