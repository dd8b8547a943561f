// export: every contact of a data set in name order, as vCard 3.0 or CSV.
#include "contact_values.h"
#include "convert_commands.h"
#include "csv.h"
#include "data_set_choice.h"
#include "vcard_write.h"

namespace vel::convert {

namespace {
// Stable for a contact as long as it is stored: the data set and the record
// number, which a contact keeps through every change.
std::string UidPrefix(const DataSetChoice& c) { return "vellamor-" + c.dataFileBase + "-"; }

// About the size of a card of a contact with every field there.
constexpr size_t kTypicalCardOctets = 320;
}  // namespace

Outcome RunExport(const Options& o, const std::string& programDir) {
  Outcome out;
  const DataSetChoice choice = ChooseDataSet(o, programDir);
  DataSet ds;
  OpenToRead(ds, choice);
  const std::vector<StoredContact> contacts = ContactsInOrder(ds, out.messages);
  CloseDataSet(ds);
  std::string text;
  text.reserve(contacts.size() * kTypicalCardOctets);
  if (o.format == Format::Csv) text += CsvHeader();
  const std::string uidPrefix = UidPrefix(choice);
  std::string uid;
  FieldTexts fields;  // one set of strings for every contact
  for (const StoredContact& c : contacts) {
    ExportFields(c.fields, fields);
    if (o.format == Format::Csv) {
      AppendCsvRow(text, fields);
    } else {
      uid = uidPrefix;
      uid += std::to_string(c.record);
      AppendVCard(text, fields, uid);
    }
  }
  if (o.outputFile.empty()) {
    out.output = std::move(text);
  } else {
    // Written whole or not at all; a new file is private (mode 0600).
    ReplaceFileAtomically(o.outputFile, text, NameLookup::ExactName);
  }
  out.messages.push_back(std::to_string(contacts.size()) + " contacts exported from " + choice.dataFileBase);
  return out;
}

}  // namespace vel::convert
