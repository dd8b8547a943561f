// The converter's readers on arbitrary bytes, as vCard and as CSV. Nothing
// may crash; a malformed file is an InputError and nothing else; every
// contact read becomes a record whose values, written again as a card and as
// a row and read back, come out the same (telephone numbers aside, whose
// reading depends on how they look).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "contact_values.h"
#include "csv.h"
#include "input_error.h"
#include "store/key_list.h"
#include "ui/text.h"
#include "vcard_read.h"
#include "vcard_write.h"

namespace {

using namespace vel;
using namespace vel::convert;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameExceptPhones(const ContactRecord& a, const ContactRecord& b) {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    if (f != Field::Phone1 && f != Field::Phone2 && GetField(a, f) != GetField(b, f)) return false;
  }
  return true;
}

// The record read back from one card or one row written from it.
ContactRecord ReadBack(const std::string& file, bool csv, char phoneFormat) {
  std::vector<InterchangeContact> back = csv ? ReadCsvContacts(file) : ReadVCards(file);
  Check(back.size() == 1);
  std::vector<std::string> notices;
  return RecordFromContact(back[0], phoneFormat, notices);
}

void Contacts(const std::vector<InterchangeContact>& contacts, char phoneFormat) {
  for (const InterchangeContact& c : contacts) {
    std::vector<std::string> notices;
    const ContactRecord r = RecordFromContact(c, phoneFormat, notices);
    if (TrimBoth(BuildNamePart(r)).empty()) continue;  // never stored
    const FieldTexts fields = ExportedFields(r);
    const std::string card = VCardOf(fields, "uid");
    const std::string row = CsvHeader() + CsvRow(std::vector<std::string>(fields.begin(), fields.end()));
    Check(SameExceptPhones(ReadBack(card, false, phoneFormat), r));
    Check(SameExceptPhones(ReadBack(row, true, phoneFormat), r));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char phoneFormat = (data[0] & 1) ? 'Y' : 'N';
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    Contacts(ReadVCards(text), phoneFormat);
  } catch (const InputError&) {
  }
  try {
    Contacts(ReadCsvContacts(text), phoneFormat);
  } catch (const InputError&) {
  }
  // Any fields, written as a row, read back the same.
  std::vector<std::string> fields;
  for (size_t start = 0; start <= text.size();) {
    size_t cut = text.find('\x1F', start);
    if (cut == std::string::npos) cut = text.size();
    fields.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  if (fields[0].starts_with("\xEF\xBB\xBF")) return 0;  // read as a byte order mark at the start of a file
  std::vector<CsvRecord> rows = ParseCsv(CsvRow(fields));
  const bool onlyEmpty = fields.size() == 1 && fields[0].empty();
  Check(onlyEmpty ? rows.empty() : rows.size() == 1 && rows[0].fields == fields);
  return 0;
}
