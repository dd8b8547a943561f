// import: the cards or rows of a file added as new contacts, all under one
// lock of the data set with one save of its key file.
#include <map>

#include "contact_values.h"
#include "convert_commands.h"
#include "csv.h"
#include "data_set_choice.h"
#include "store/bulk_import.h"
#include "vcard_read.h"

namespace vel::convert {

namespace {

// "left out, with no field here: EMAIL (3 contacts), URL (1 contact)".
std::string LeftOutSummary(const std::vector<InterchangeContact>& contacts) {
  std::map<std::string, int> counts;
  bool more = false;
  for (const InterchangeContact& c : contacts) {
    for (const std::string& name : c.leftOut) ++counts[name];
    more = more || c.moreLeftOut;
  }
  if (counts.empty()) return {};
  std::string text = "left out, having no field here:";
  const char* between = " ";
  for (const auto& [name, n] : counts) {
    text += between + name + " (" + std::to_string(n) + (n == 1 ? " contact)" : " contacts)");
    between = ", ";
  }
  if (more) text += ", and further names";
  return text;
}

std::string Skipped(const InterchangeContact& c, StoreOutcome outcome) {
  if (outcome == StoreOutcome::EmptyName) return c.where + ": skipped: both names are empty";
  return c.where + ": skipped: no room (a data set holds at most 799 contacts)";
}

}  // namespace

Outcome RunImport(const Options& o, const std::string& programDir, const std::string& inputText) {
  Outcome out;
  // The whole file is read first: a malformed one changes nothing.
  const std::vector<InterchangeContact> contacts =
      o.format == Format::Csv ? ReadCsvContacts(inputText) : ReadVCards(inputText);
  const char phoneFormat = ConfiguredPhoneFormat(programDir);
  std::vector<ContactRecord> records;
  records.reserve(contacts.size());
  for (const InterchangeContact& c : contacts) {
    out.messages.insert(out.messages.end(), c.notices.begin(), c.notices.end());
    records.push_back(RecordFromContact(c, phoneFormat, out.messages));
  }
  const DataSetChoice choice = ChooseDataSet(o, programDir);
  DataSet ds;
  OpenToChange(ds, choice);
  const std::vector<StoreOutcome> outcomes = AddContacts(ds, records);
  CloseDataSet(ds);
  int added = 0, skipped = 0;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i] == StoreOutcome::Stored) {
      ++added;
    } else {
      ++skipped;
      out.messages.push_back(Skipped(contacts[i], outcomes[i]));
    }
  }
  if (std::string summary = LeftOutSummary(contacts); !summary.empty()) out.messages.push_back(summary);
  out.messages.push_back(std::to_string(added) + " contacts added to " + choice.dataFileBase +
                         (skipped ? ", " + std::to_string(skipped) + " skipped" : std::string()));
  out.status = skipped ? kStatusSkipped : 0;
  return out;
}

}  // namespace vel::convert
