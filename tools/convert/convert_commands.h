// The converter's commands, each over plain inputs and giving back what it
// writes, so that the whole program runs in a test.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "convert_options.h"
#include "platform/core/environment.h"
#include "store/data_set.h"

namespace vel::convert {

struct Outcome {
  std::string output;                 // for standard output
  std::vector<std::string> messages;  // for standard error, one line each
  int status = 0;
};

// Where a command's standard output goes as it is made: the program writes
// a large export in pieces as they are made, never holding it whole; without
// one it is gathered into Outcome::output.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

inline constexpr int kStatusError = 1, kStatusUsage = 2, kStatusSkipped = 3;

struct StoredContact {
  int record;
  ContactRecord fields;
};
// The contacts of an open data set in key-list order, read under its lock so
// that no change of another copy is seen half done. An entry whose record
// number reaches no record is reported and left out.
std::vector<StoredContact> ContactsInOrder(DataSet& ds, std::vector<std::string>& messages);
// The record numbers of the contacts in key-list order, reported and left
// out the same way.
std::vector<int> RecordsInOrder(const KeyList& keys, std::vector<std::string>& messages);

// What goes to standard output goes to out when given.
Outcome RunExport(const Options& o, const std::string& programDir, OutputSink* out = nullptr);
// inputText: the bytes of the file to import.
Outcome RunImport(const Options& o, const std::string& programDir, std::string_view inputText);
Outcome RunQuery(const Options& o, const std::string& programDir);
Outcome RunList(const Options& o, const std::string& programDir);
Outcome RunRebuild(const Options& o, const std::string& programDir);
// sync DIR: the data set and the cards in DIR made to agree both ways.
Outcome RunSync(const Options& o, const std::string& programDir);
// merge-cards A B: one contact's card changed on both sides of a vdirsyncer
// pair; both files get A's fields with the further details of both.
Outcome RunMergeCards(const Options& o);

// The whole program: the arguments after its name. Errors become messages
// and a status; nothing is thrown.
// out, when given, takes the output of the commands that write in pieces
// (an export); the rest of it is in Outcome::output.
Outcome RunConverter(const std::vector<std::string>& args, const Environment& env, OutputSink* out = nullptr);

}  // namespace vel::convert
