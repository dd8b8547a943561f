// query (mutt's query format) and list (tab-separated lines for scripts).
#include "code_page_text.h"
#include "contact_book.h"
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

// A column of mutt's format: no tab or line break may split it.
std::string Column(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string Joined(std::initializer_list<const std::string*> words) {
  std::string out;
  for (const std::string* w : words)
    if (!w->empty()) out += (out.empty() ? "" : " ") + *w;
  return out;
}

struct QueryContact {
  std::vector<std::string> emails;
  std::string name;
  std::string phone;             // the first number there is
  std::vector<std::string> texts;  // what a query looks in
  std::string digits[2];
};

QueryContact QueryView(const BookContact& c) {
  QueryContact q;
  q.emails = EmailsOf(c.details);
  const FieldTexts f = CurrentFields(c.fields, c.details);
  const auto at = [&](Field which) -> const std::string& { return f[static_cast<size_t>(which)]; };
  q.name = FullNameOf(c.fields, c.details);
  if (q.name.empty()) q.name = Joined({&at(Field::Title), &at(Field::FirstName), &at(Field::LastName)});
  q.phone = at(Field::Phone1).empty() ? at(Field::Phone2) : at(Field::Phone1);
  q.texts = {q.name, at(Field::LastName) + ", " + at(Field::FirstName), at(Field::Phone1), at(Field::Phone2)};
  q.texts.insert(q.texts.end(), q.emails.begin(), q.emails.end());
  q.digits[0] = DigitsOf(at(Field::Phone1));
  q.digits[1] = DigitsOf(at(Field::Phone2));
  return q;
}

bool Matches(const QueryContact& q, const std::string& folded, const std::string& digits) {
  for (const std::string& text : q.texts)
    if (SearchFold(text).find(folded) != std::string::npos) return true;
  if (digits.empty()) return false;
  return q.digits[0].find(digits) != std::string::npos || q.digits[1].find(digits) != std::string::npos;
}

std::vector<StoredContact> ReadAll(const Options& o, const std::string& programDir, Outcome& out) {
  DataSet ds;
  OpenToRead(ds, ChooseDataSet(o, programDir));
  std::vector<StoredContact> contacts = ContactsInOrder(ds, out.messages);
  CloseDataSet(ds);
  return contacts;
}

}  // namespace

// mutt's query format: a line of free text, then "address<TAB>name<TAB>other"
// for each e-mail address of each contact that matches (other: its first
// telephone number). Contacts without an address are not listed: mutt can
// send them nothing.
Outcome RunQuery(const Options& o, const std::string& programDir) {
  Outcome out;
  ContactBook book;
  OpenBook(book, ChooseDataSet(o, programDir), false, out.messages);
  const std::vector<BookContact> contacts = BookContacts(book, out.messages);
  CloseBook(book);
  const std::string folded = SearchFold(TrimBoth(o.queryText));
  const std::string digits = LooksLikeNumber(o.queryText) ? DigitsOf(o.queryText) : std::string();
  std::string lines;
  int found = 0;
  for (const BookContact& c : contacts) {
    if (c.details.lines.empty()) continue;  // no card, so no address
    const QueryContact q = QueryView(c);
    if (q.emails.empty() || !Matches(q, folded, digits)) continue;
    for (const std::string& email : q.emails) {
      lines += Column(email) + "\t" + Column(q.name) + "\t" + Column(q.phone) + "\n";
      ++found;
    }
  }
  out.output = "Vellamor: " + std::to_string(found) + (found == 1 ? " address\n" : " addresses\n") + lines;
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
