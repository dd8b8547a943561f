/*
 * Turns contacts into CSV rows and CSV text back into rows or contacts. Both parsing paths go
 * through one forward-only cursor, Reader, whose position and line count are shared by its
 * methods, so fields must be taken strictly left to right. Contact reading first resolves the
 * header to one target per column, then uses a field's position in its row to look up that target
 * and store the value. Writing is separate and keeps no state beyond the string it appends to.
 */
#include "csv.h"

#include <algorithm>
#include <map>

#include "code_page_text.h"
#include "input_error.h"
#include "reader_limits.h"
#include "ui/text.h"

namespace vel::convert {

namespace {

// Where a column goes: a field, or one of the columns that fill fields.
enum Target : int { kAnyPhone = kFieldCount, kNotes, kWholeName, kOrganisation, kUnknown };

// Column names without case, blanks and punctuation: "Phone #1" is "phone1".
std::string NormalName(std::string_view name) {
  // Bytes outside ASCII letters and digits are dropped, so an accented letter vanishes, and a name
  // made only of such bytes becomes empty and matches no column.
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

int TargetOf(std::string_view header) {
  // Built once, on the first call, and only searched after that.
  static const std::map<std::string, int> kNames = [] {
    std::map<std::string, int> names;
    // The names listed must already be in the form NormalName gives, lower case without blanks or
    // signs; any other spelling could never be found.
    const auto add = [&](int target, std::initializer_list<const char*> list) {
      for (const char* n : list) names[n] = target;
    };
    add(static_cast<int>(Field::FirstName), {"firstname", "first", "givenname", "forename"});
    add(static_cast<int>(Field::LastName), {"lastname", "last", "familyname", "surname"});
    add(static_cast<int>(Field::Title), {"title", "prefix", "nameprefix", "honorificprefix"});
    add(static_cast<int>(Field::Street), {"street", "streetaddress", "address", "address1", "addressline1"});
    add(static_cast<int>(Field::Suite), {"suite", "suitepo", "pobox", "address2", "addressline2", "extendedaddress"});
    add(static_cast<int>(Field::City), {"city", "town", "locality"});
    add(static_cast<int>(Field::State), {"state", "province", "region"});
    add(static_cast<int>(Field::Zip), {"zip", "zipcode", "postalcode", "postcode"});
    add(static_cast<int>(Field::Phone1), {"phone1"});
    add(static_cast<int>(Field::Phone2), {"phone2"});
    add(static_cast<int>(Field::Notes1), {"notes1"});
    add(static_cast<int>(Field::Notes2), {"notes2"});
    add(kAnyPhone, {"phone", "telephone", "phonenumber", "homephone", "workphone", "businessphone",
                    "mobilephone", "mobile", "cellphone", "cell"});
    add(kNotes, {"notes", "note", "comments"});
    add(kWholeName, {"name", "fullname", "displayname"});
    add(kOrganisation, {"organization", "organisation", "company"});
    return names;
  }();
  auto it = kNames.find(NormalName(header));
  return it == kNames.end() ? kUnknown : it->second;
}

bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

// The first line goes to Notes1 and all the rest to Notes2, later line breaks included:
// "a\r\nb\nc" gives "a" and "b\nc". Without a break Notes2 is left as it was.
void SplitNotes(InterchangeContact& c, const std::string& notes) {
  size_t cut = notes.find_first_of("\r\n");
  c[Field::Notes1] = notes.substr(0, cut);
  if (cut == std::string::npos) return;
  // CR LF is stepped over as one break; taking only the CR would leave Notes2 starting with a line
  // feed.
  c[Field::Notes2] = notes.substr(notes.compare(cut, 2, "\r\n") == 0 ? cut + 2 : cut + 1);
}

// Puts one column's value where its header says.
void Place(InterchangeContact& c, int target, std::string value) {
  // Targets below kFieldCount are themselves indexes into the contact's fields; the special
  // targets are numbered from there up.
  if (target < kFieldCount) {
    c.fields[static_cast<size_t>(target)] = std::move(value);
  } else if (target == kAnyPhone) {
    if (value.empty()) return;
    // Phone1 is filled first, then Phone2. When both hold a number, slot is the occupied Phone2
    // and the new value becomes a notice instead of overwriting it.
    std::string& slot = c[Field::Phone1].empty() ? c[Field::Phone1] : c[Field::Phone2];
    if (slot.empty()) {
      slot = std::move(value);
    } else {
      AddNotice(c, "telephone number " + Quoted(value) + " left out: two numbers fit");
    }
  } else if (target == kNotes) {
    SplitNotes(c, value);
  } else if (target == kWholeName) {
    c.fullName = std::move(value);
  } else if (target == kOrganisation) {
    c.organisation = std::move(value);
  }
}

// A cursor over text it does not own: the text must outlive it.
struct Reader {
  std::string_view text;
  size_t at = 0;
  int line = 1;

  bool AtRowEnd() const { return at >= text.size() || text[at] == '\r' || text[at] == '\n'; }
  // Passes one row end, be it CR LF, CR or LF. At the end of the text nothing is passed, though
  // the line count still rises.
  void SkipRowEnd() {
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    ++line;
  }
  // Counts breaks inside quoted fields, where CR LF counts once, at its LF.
  void CountLineBreak(char c, char next) {
    if (c == '\n' || (c == '\r' && next != '\n')) ++line;
  }

  std::string QuotedField() {
    // Kept because line moves on with each break inside the field, while the error should name
    // where the quote opened.
    const int begun = line;
    std::string out;
    for (++at;; ++at) {
      if (at >= text.size()) throw InputError("line " + std::to_string(begun) + ": a quoted field never ends");
      char c = text[at];
      // Both quotes of a pair are consumed here, one by this step and one by the loop, so "a""b"
      // in quotes reads as a"b.
      if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
        out += '"';
        ++at;
      } else if (c == '"') {
        ++at;
        break;
      } else {
        CountLineBreak(c, at + 1 < text.size() ? text[at + 1] : '\0');
        out += c;
      }
    }
    // Text after the closing quote (not allowed, but written by some tools) is kept.
    while (!AtRowEnd() && text[at] != ',') out += text[at++];
    return out;
  }

  std::string PlainField() {
    size_t start = at;
    while (!AtRowEnd() && text[at] != ',') ++at;
    return std::string(text.substr(start, at - start));
  }

  // The next field of the row; more is false when it was the row's last
  // (the row's end is then passed).
  std::string Field(bool& more) {
    // A quote opens a quoted field only as the field's first character; further in it is ordinary
    // text.
    std::string field = at < text.size() && text[at] == '"' ? QuotedField() : PlainField();
    more = at < text.size() && text[at] == ',';
    // A comma promises another field even at the end of the text, so "a," gives two fields, the
    // second empty.
    if (more) {
      ++at;
    } else {
      SkipRowEnd();
    }
    return field;
  }

  // Empty lines between rows are no rows.
  void SkipEmptyLines() {
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) SkipRowEnd();
  }

  size_t widest = 0;  // the most fields of a row so far: room for the next

  CsvRecord Row() {
    CsvRecord row;
    // Taken before the fields are read, since a quoted field may span several lines.
    row.line = line;
    row.fields.reserve(widest);
    for (bool more = true; more;) row.fields.push_back(Field(more));
    widest = std::max(widest, row.fields.size());
    return row;
  }
};

}  // namespace

void AppendCsvRow(std::string& out, std::span<const std::string> fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    if (!NeedsQuotes(fields[i])) {
      out += fields[i];
      continue;
    }
    out += '"';
    for (char c : fields[i]) {
      // A quote inside the field is written twice: a"b goes out as "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string out;
  AppendCsvRow(out, fields);
  return out;
}

std::string CsvHeader() { return CsvRow(std::vector<std::string>(kFieldNames.begin(), kFieldNames.end())); }

std::vector<CsvRecord> ParseCsv(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  Reader reader{text};
  std::vector<CsvRecord> rows;
  while (reader.at < text.size()) {
    CsvRecord row = reader.Row();
    // A row holding just a quoted empty field looks the same here and is dropped too.
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;  // an empty line
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// The header row: where each column goes, and the names of those that go
// nowhere (cut for messages).
struct Columns {
  // Both lists run parallel, one entry per column; the name is empty where the column is known.
  std::vector<int> targets;
  std::vector<std::string> names;
};

Columns HeaderColumns(Reader& reader) {
  Columns columns;
  const int line = reader.line;
  for (bool more = true; more;) {
    // Checked before each field is read, so a header of exactly kMostColumns passes and a longer
    // one stops at once.
    if (columns.targets.size() == kMostColumns)
      throw InputError("line " + std::to_string(line) + ": the header row has more than " +
                       std::to_string(kMostColumns) + " columns");
    const std::string name = AsUtf8(reader.Field(more));
    columns.targets.push_back(TargetOf(name));
    columns.names.push_back(columns.targets.back() == kUnknown ? Shortened(name) : std::string());
  }
  if (std::all_of(columns.targets.begin(), columns.targets.end(), [](int t) { return t == kUnknown; }))
    throw InputError("line " + std::to_string(line) +
                     ": the header row names no known column (such as FirstName, LastName, Phone1)");
  return columns;
}

// One row into c, each field placed as it is read: a row of millions of
// fields beyond the header's columns is never held.
void ReadRow(Reader& reader, const Columns& columns, InterchangeContact& c) {
  bool beyond = false;
  bool more = true;
  for (size_t i = 0; more; ++i) {
    std::string value = AsUtf8(reader.Field(more));
    // An empty value is passed over before its column is looked at, so it neither overwrites what
    // an earlier column stored nor reports an unknown column as left out.
    if (value.empty()) continue;
    if (i >= columns.targets.size()) {
      beyond = true;
    } else if (columns.targets[i] == kUnknown) {
      AddLeftOut(c, columns.names[i]);
    } else {
      Place(c, columns.targets[i], std::move(value));
    }
  }
  // Said once per row, however many filled fields lie beyond.
  if (beyond) AddNotice(c, "a field beyond the header's columns left out");
}

}  // namespace

std::vector<InterchangeContact> ReadCsvContacts(std::string_view file) {
  // Left in place, the mark would hide an opening quote of the first column name, which would then
  // be read as plain text.
  if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);  // a byte order mark
  Reader reader{file};
  std::vector<InterchangeContact> contacts;
  reader.SkipEmptyLines();
  if (reader.at >= file.size()) return contacts;
  const Columns columns = HeaderColumns(reader);
  for (size_t row = 2; (reader.SkipEmptyLines(), reader.at < file.size()); ++row) {
    CheckContactCount(contacts.size() + 1);
    // The reference holds only until the next emplace_back, which may move the contacts.
    InterchangeContact& c = contacts.emplace_back();
    c.where = "row " + std::to_string(row) + " (line " + std::to_string(reader.line) + ")";
    ReadRow(reader, columns, c);
  }
  return contacts;
}

}  // namespace vel::convert
