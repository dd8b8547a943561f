// query (mutt's query format) and list (tab-separated lines for scripts).
#include "code_page_text.h"
#include "contact_values.h"
#include "convert_commands.h"
#include "data_set_choice.h"
#include "ui/text.h"

namespace vel::convert {

namespace {

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// A query of digits and the punctuation of telephone numbers only.
bool LooksLikeNumber(std::string_view text) {
  return !DigitsOf(text).empty() && text.find_first_not_of("0123456789()-.+/ ") == std::string_view::npos;
}

// The names as one text per way of writing them, upper-cased by the
// program's rule (code page 437 letters too).
bool NameMatches(const ContactRecord& r, const std::string& wanted) {
  const std::string first = TrimBoth(GetField(r, Field::FirstName));
  const std::string last = TrimBoth(GetField(r, Field::LastName));
  for (const std::string& text : {first + " " + last, last + ", " + first})
    if (UpperCase(text).find(wanted) != std::string::npos) return true;
  return false;
}

bool PhoneMatches(const ContactRecord& r, const std::string& digits) {
  for (Field f : {Field::Phone1, Field::Phone2})
    if (DigitsOf(GetField(r, f)).find(digits) != std::string::npos) return true;
  return false;
}

std::string Joined(std::initializer_list<const std::string*> words) {
  std::string out;
  for (const std::string* w : words)
    if (!w->empty()) out += (out.empty() ? "" : " ") + *w;
  return out;
}

// "address<TAB>name<TAB>other": a phone book has no mail address, so the
// first telephone number stands in its place, and the city is the other.
std::string QueryLine(const ContactRecord& r) {
  const FieldTexts f = ExportedFields(r);
  const auto at = [&](Field which) -> const std::string& { return f[static_cast<size_t>(which)]; };
  const std::string& phone = at(Field::Phone1).empty() ? at(Field::Phone2) : at(Field::Phone1);
  return phone + "\t" + Joined({&at(Field::Title), &at(Field::FirstName), &at(Field::LastName)}) + "\t" +
         at(Field::City) + "\n";
}

std::vector<StoredContact> ReadAll(const Options& o, const std::string& programDir, Outcome& out) {
  DataSet ds;
  OpenToRead(ds, ChooseDataSet(o, programDir));
  std::vector<StoredContact> contacts = ContactsInOrder(ds, out.messages);
  CloseDataSet(ds);
  return contacts;
}

}  // namespace

Outcome RunQuery(const Options& o, const std::string& programDir) {
  Outcome out;
  const std::vector<StoredContact> contacts = ReadAll(o, programDir, out);
  const std::string wanted = UpperCase(ToCodePage(o.queryText).bytes);
  const std::string digits = LooksLikeNumber(o.queryText) ? DigitsOf(o.queryText) : std::string();
  std::string lines;
  int found = 0;
  for (const StoredContact& c : contacts) {
    if (!NameMatches(c.fields, wanted) && (digits.empty() || !PhoneMatches(c.fields, digits))) continue;
    lines += QueryLine(c.fields);
    ++found;
  }
  out.output = "Vellamor: " + std::to_string(found) + (found == 1 ? " match\n" : " matches\n") + lines;
  out.status = found > 0 ? 0 : kStatusError;
  return out;
}

Outcome RunList(const Options& o, const std::string& programDir) {
  Outcome out;
  for (const StoredContact& c : ReadAll(o, programDir, out)) {
    const FieldTexts f = ExportedFields(c.fields);
    std::string line;
    for (size_t i = 0; i < o.fields.size(); ++i)
      line += (i ? "\t" : "") + f[static_cast<size_t>(o.fields[i])];
    out.output += line + "\n";
  }
  return out;
}

}  // namespace vel::convert
