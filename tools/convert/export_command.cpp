// export: every contact of a data set in name order, as vCard 3.0 or CSV, or
// one card a file in a folder (a vdir).
#include "contact_book.h"
#include "csv.h"
#include "platform/files/directory_files.h"
#include "platform/core/run_time_error.h"
#include "vcard_write.h"
#include "vdir_files.h"

namespace vel::convert {

namespace {

// About the size of a card of a contact with every field there.
constexpr size_t kTypicalCardOctets = 320;

// The UIDs given to contacts that had none are kept, so that the next export
// gives them again; a data set on a read-only disk still exports. An export
// that gave none and found the extras as they were writes nothing.
void KeepUids(ContactBook& b, std::vector<std::string>& messages) {
  if (!b.extrasChanged) return;
  try {
    SaveBookExtras(b);
  } catch (const RunTimeError& e) {
    messages.push_back(std::string(e.what()) + ": the UIDs given now are not kept, the next export gives others");
  }
}

std::string OneFile(const Options& o, const std::vector<BookContact>& contacts) {
  std::string text;
  text.reserve(contacts.size() * kTypicalCardOctets);
  if (o.format == Format::Csv) text += CsvHeader();
  FieldTexts fields;  // one set of strings for every contact
  for (const BookContact& c : contacts) {
    const bool details = c.details.hasFields || !c.details.lines.empty();
    if (o.format == Format::Csv) {
      if (details) {
        fields = CurrentFields(c.fields, c.details);
      } else {
        ExportFields(c.fields, fields);
      }
      AppendCsvRow(text, fields);
    } else if (details) {
      text += CardOf(c.fields, c.details, c.uid);
    } else {
      ExportFields(c.fields, fields);
      AppendVCard(text, fields, c.uid);
    }
  }
  return text;
}

}  // namespace

Outcome RunExport(const Options& o, const std::string& programDir) {
  Outcome out;
  ContactBook book;
  OpenBook(book, ChooseDataSet(o, programDir), false, out.messages);
  std::vector<BookContact> contacts = BookContacts(book, out.messages);
  GiveUids(book, contacts);
  KeepUids(book, out.messages);
  CloseBook(book);
  const std::string& base = book.choice.dataFileBase;
  if (!o.vdir.empty()) {
    MakeDirectory(o.vdir);
    int written = 0;
    for (const BookContact& c : contacts) written += WriteCardFile(o.vdir, CardFileName(c.uid), CardOfContact(c));
    out.messages.push_back(std::to_string(contacts.size()) + " contacts exported from " + base + " to " +
                           FolderPath(o.vdir) + " (" + std::to_string(written) + " files written)");
    return out;
  }
  std::string text = OneFile(o, contacts);
  if (o.outputFile.empty()) {
    out.output = std::move(text);
  } else {
    // Written whole or not at all; a new file is private (mode 0600).
    ReplaceFileAtomically(o.outputFile, text, NameLookup::ExactName);
  }
  out.messages.push_back(std::to_string(contacts.size()) + " contacts exported from " + base);
  return out;
}

}  // namespace vel::convert
