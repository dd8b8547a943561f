/*
 * Keeps what an imported card holds beyond the contact record and rebuilds the card from both.
 * DetailsOfCard pairs the stored form of the fields with the texts first given and saves the
 * card's lines, unless the record alone is enough; DetailLines and DetailsFromLines carry this
 * through a text form. Later, Unchanged compares the record with the saved form: what still
 * matches is written as the card had it, and what was edited comes from the record. The functions
 * share no state but the CardDetails handed to them, so details must stay with the record they
 * were made for.
 */
#include "card_details.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "input_error.h"
#include "ui/text.h"
#include "vcard_lines.h"
#include "vcard_write.h"

namespace vel::convert {

namespace {

// Upper case only, and FromHex looks its digits up here too, so lower-case hex is refused.
constexpr char kHex[] = "0123456789ABCDEF";

std::string Hex(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xC4 would be negative and index before the table. The
    // cast makes it C, then 4.
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// Reads what Hex writes: 4A gives 4 * 16 + 10 = 74. On an odd length out is left as it was; on a
// bad digit it holds the pairs decoded so far.
bool FromHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const char* hi = std::strchr(kHex, hex[i]);
    const char* lo = std::strchr(kHex, hex[i + 1]);
    // strchr also finds the zero that ends kHex, so a zero byte has to be refused separately or it
    // would count as a digit worth 16.
    if (hex[i] == '\0' || hex[i + 1] == '\0' || hi == nullptr || lo == nullptr) return false;
    out += static_cast<char>((hi - kHex) * 16 + (lo - kHex));
  }
  return true;
}

// A field's bytes as a value: 0x00 (never written) as blanks, trailing blanks off.
std::string StoredText(const ContactRecord& r, Field f) {
  std::string text(GetField(r, f));
  // Done before trimming, so that a field never written and one full of blanks compare equal.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return TrimTrailing(text);
}

// True when all the listed fields still hold what they held when the details were made. Details
// without fields answer false, which sends the callers to the record's own values.
bool Unchanged(const ContactRecord& r, const CardDetails& d, std::initializer_list<Field> fields) {
  if (!d.hasFields) return false;
  return std::all_of(fields.begin(), fields.end(),
                     [&](Field f) { return StoredText(r, f) == d.stored[static_cast<size_t>(f)]; });
}

// Where a content line's value begins: after the first ":" outside quotes.
size_t ValueStart(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // A colon inside quotes belongs to a parameter: in TEL;X="a:b":12 the value is 12.
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i + 1;
  }
  // Without a colon the value is empty, and a substr from here stays within the line.
  return line.size();
}

// The property name: upper case, its group dropped.
std::string PropertyName(std::string_view line) {
  // Cutting at the first ; or : comes before the search for the dot, so a dot in the value is not
  // taken for a group: item1.EMAIL;TYPE=home:x.y gives EMAIL.
  std::string_view head = line.substr(0, std::min(line.find_first_of(";:"), line.size()));
  if (size_t dot = head.rfind('.'); dot != std::string_view::npos) head.remove_prefix(dot + 1);
  return UpperCase(head);
}

// The parts of a structured value as written, split at each ";" that no
// backslash escapes.
std::vector<std::string> RawParts(std::string_view value) {
  // Starts with one part, so an empty value gives one empty part and not an empty list.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      // The backslash stays with the character it escapes, so a\;b;c splits into a\;b and c, and
      // joining the parts with ; gives the value back unaltered.
      parts.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == ';') {
      parts.emplace_back();
    } else {
      parts.back() += value[i];
    }
  }
  return parts;
}

// ADR again with its parameters, the country and what is unchanged as written.
std::string ChangedAddress(const std::string& original, const ContactRecord& r, const CardDetails& d,
                           const FieldTexts& f) {
  const size_t start = ValueStart(original);
  std::vector<std::string> parts = RawParts(std::string_view(original).substr(start));
  // An ADR value has seven parts. A shorter one is extended so that the indexes below exist; parts
  // beyond the seventh are kept.
  if (parts.size() < 7) parts.resize(7);
  const auto put = [&](size_t i, Field field) {
    // An unedited part keeps the card's own escapes; it must not go through EscapeText, which
    // would escape it a second time.
    if (!Unchanged(r, d, {field})) parts[i] = EscapeText(f[static_cast<size_t>(field)]);
  };
  // Handled apart from put because one field stands for two parts. Without the clearing, an old
  // first part would remain beside the new suite.
  if (!Unchanged(r, d, {Field::Suite})) {
    parts[0].clear();  // the post-office box and the extended address were the suite
    parts[1] = EscapeText(f[static_cast<size_t>(Field::Suite)]);
  }
  put(2, Field::Street);
  put(3, Field::City);
  put(4, Field::State);
  put(5, Field::Zip);
  std::string line = original.substr(0, start);
  for (size_t i = 0; i < parts.size(); ++i) line += (i ? ";" : "") + parts[i];
  return line;
}

// Reads one line in the form DetailLines writes. A broken field line throws InputError, while a
// line of neither kind is passed over.
void ParseDetailLine(const std::string& line, CardDetails& d) {
  if (line.starts_with("field ")) {
    // In "field 3 4A6F Jo" the number starts at 6, b is 7 and c is 12; what follows c is taken
    // whole and may contain blanks. An empty stored value leaves two blanks in a row and still
    // parses, but the second blank must be there even when the text after it is empty.
    const size_t a = 6, b = line.find(' ', a), c = b == std::string::npos ? b : line.find(' ', b + 1);
    if (c == std::string::npos) throw InputError("extras: a broken field line");
    const int n = std::atoi(line.substr(a, b - a).c_str());
    std::string stored;
    if (n < 0 || n >= kFieldCount || !FromHex(line.substr(b + 1, c - b - 1), stored))
      throw InputError("extras: a broken field line");
    // Comes before stored and original are indexed; the check leaves fields already read alone.
    if (!d.hasFields) d.KeepFields();
    d.stored[static_cast<size_t>(n)] = stored;
    d.original[static_cast<size_t>(n)] = line.substr(c + 1);
  } else if (line.starts_with("line ") && line.size() >= 7 && line[6] == ' ') {
    d.lines.push_back({static_cast<CardRole>(line[5]), line.substr(7)});
  }
}

}  // namespace

namespace {
// Whether the record alone gives the card back: its fields export as the
// card wrote them and the card holds only the lines a plain card would (a
// card this converter wrote, a CSV row in plain letters). Then nothing needs
// keeping, and the extras file stays small.
bool RecordSaysItAll(const InterchangeContact& card, const FieldTexts& used, const ContactRecord& record,
                     const FieldsAsGiven* asGiven) {
  // A line with no field here always needs keeping: known before any field
  // is looked at.
  for (const CardLine& l : card.cardLines)
    if (l.role == CardRole::Other) return false;
  if (!ExportsAs(record, used, asGiven)) return false;
  // The fields export as used: the plain card's lines are those of used.
  size_t at = 0;
  // Walks the roles in a fixed order, with at on the next card line not yet matched. The same
  // lines in another order therefore count as different, and the details are kept.
  for (CardRole role : {CardRole::Name, CardRole::FullName, CardRole::Address, CardRole::Phone1, CardRole::Phone2,
                        CardRole::Note}) {
    const std::string_view given = at < card.cardLines.size() && card.cardLines[at].role == role
                                       ? std::string_view(card.cardLines[at].text)
                                       : std::string_view();
    const PlainLineMatch match = MatchPlainCardLine(role, used, given);
    // No plain line for this role, so at stays. If the card does have one, it is left over and the
    // answer becomes false.
    if (match == PlainLineMatch::None) continue;
    if (match == PlainLineMatch::Differs || at >= card.cardLines.size() || card.cardLines[at].role != role) {
      // A card without lines (a CSV row) has nothing to keep either.
      return card.cardLines.empty();
    }
    ++at;
  }
  // A line left over, such as a repeated one, is not given by the record and needs keeping.
  return at == card.cardLines.size();
}
}  // namespace

CardDetails DetailsOfCard(const InterchangeContact& card, const FieldTexts& used, const ContactRecord& record,
                          const FieldsAsGiven* asGiven) {
  CardDetails d;
  // Empty details make CardOf write a plain card from the record.
  if (RecordSaysItAll(card, used, record, asGiven)) return d;
  d.KeepFields();
  for (int i = 0; i < kFieldCount; ++i) {
    // The stored form shows later whether the field was edited; the text beside it is what to give
    // back as long as it was not.
    d.stored[static_cast<size_t>(i)] = StoredText(record, static_cast<Field>(i));
    d.original[static_cast<size_t>(i)] = used[static_cast<size_t>(i)];
  }
  d.lines = card.cardLines;
  return d;
}

// The text comes last on a field line because it may contain blanks, which the number and the hex
// cannot. Hex also keeps odd stored bytes from breaking the line.
std::vector<std::string> DetailLines(const CardDetails& d) {
  std::vector<std::string> lines;
  if (d.hasFields)
    for (int i = 0; i < kFieldCount; ++i)
      lines.push_back("field " + std::to_string(i) + " " + Hex(d.stored[static_cast<size_t>(i)]) + " " +
                      d.original[static_cast<size_t>(i)]);
  for (const CardLine& l : d.lines) lines.push_back(std::string("line ") + static_cast<char>(l.role) + " " + l.text);
  return lines;
}

// Field and line entries may be mixed, but the line entries keep their order, and CardOf writes
// them in it.
CardDetails DetailsFromLines(const std::vector<std::string>& lines) {
  CardDetails d;
  for (const std::string& line : lines) ParseDetailLine(line, d);
  return d;
}

FieldTexts CurrentFields(const ContactRecord& r, const CardDetails& d) {
  FieldTexts f = ExportedFields(r);
  // Decided field by field, so editing the city leaves the first text of the street in place.
  for (int i = 0; i < kFieldCount; ++i)
    if (Unchanged(r, d, {static_cast<Field>(i)})) f[static_cast<size_t>(i)] = d.original[static_cast<size_t>(i)];
  return f;
}

// Writes the kept lines first, in the card's order, then plain lines for the roles that had none.
// With empty details the second step alone makes the card.
std::string CardOf(const ContactRecord& r, const CardDetails& d, std::string_view uid) {
  const FieldTexts f = CurrentFields(r, d);
  std::string card, line;
  AppendCardStart(card, uid);
  bool seen[128] = {};
  const auto plain = [&](CardRole role) {
    if (PlainCardLine(role, f, line)) AppendFolded(card, line);
  };
  // Taken together for both name lines: after an edit to any of the three, neither old line is
  // repeated.
  const bool names = Unchanged(r, d, {Field::FirstName, Field::LastName, Field::Title});
  for (const CardLine& l : d.lines) {
    // The mask keeps the index below 128 for a role character read from text. The role is marked
    // even if its case writes nothing, so the closing loop does not take it up again.
    seen[static_cast<unsigned char>(l.role) & 127] = true;
    switch (l.role) {
      case CardRole::Name:
      case CardRole::FullName:
        names ? AppendFolded(card, l.text) : plain(l.role);
        break;
      case CardRole::Address:
        if (Unchanged(r, d, {Field::Suite, Field::Street, Field::City, Field::State, Field::Zip})) {
          AppendFolded(card, l.text);
        } else {
          // Edited fields are replaced inside the old line, so the country and the parameters are
          // not lost as they would be with a plain line.
          AppendFolded(card, ChangedAddress(l.text, r, d, f));
        }
        break;
      case CardRole::Phone1:
      case CardRole::Phone2: {
        const Field phone = l.role == CardRole::Phone1 ? Field::Phone1 : Field::Phone2;
        const std::string& number = f[static_cast<size_t>(phone)];
        if (Unchanged(r, d, {phone})) {
          AppendFolded(card, l.text);
        } else if (!number.empty()) {  // a number emptied in the program goes
          // Name, group and parameters stay: TEL;TYPE=cell:555 with the new number 777 becomes
          // TEL;TYPE=cell:777.
          AppendFolded(card, l.text.substr(0, ValueStart(l.text)) + EscapeText(number));
        }
        break;
      }
      case CardRole::Note:
        // Both note fields share one line, so an edit to either rewrites it.
        Unchanged(r, d, {Field::Notes1, Field::Notes2}) ? AppendFolded(card, l.text) : plain(l.role);
        break;
      default:
        AppendFolded(card, l.text);
    }
  }
  for (CardRole role : {CardRole::Name, CardRole::FullName, CardRole::Address, CardRole::Phone1, CardRole::Phone2,
                        CardRole::Note})
    if (!seen[static_cast<unsigned char>(role)]) plain(role);
  card += "END:VCARD\r\n";
  return card;
}

std::vector<std::string> EmailsOf(const CardDetails& d) {
  std::vector<std::string> emails;
  for (const CardLine& l : d.lines) {
    // The name is compared without group and parameters, so grouped or typed EMAIL lines count as
    // well.
    if (l.role != CardRole::Other || PropertyName(l.text) != "EMAIL") continue;
    // The value is cut out before unescaping, and one that is blank after trimming is left out.
    std::string address = TrimBoth(Unescape(std::string_view(l.text).substr(ValueStart(l.text))));
    if (!address.empty()) emails.push_back(address);
  }
  return emails;
}

std::string FullNameOf(const ContactRecord& r, const CardDetails& d) {
  // After a name edit the kept full name would be out of date, so an empty text is returned, as it
  // is for details without fields or without such a line.
  if (!Unchanged(r, d, {Field::FirstName, Field::LastName, Field::Title})) return {};
  for (const CardLine& l : d.lines)
    if (l.role == CardRole::FullName) return TrimBoth(Unescape(std::string_view(l.text).substr(ValueStart(l.text))));
  return {};
}

// The first argument wins: its fields and lines stay, and the second adds only lines that have no
// field here. With EMAIL:x in both and EMAIL:y in b, only EMAIL:y is appended.
CardDetails MergedDetails(const CardDetails& a, const CardDetails& b) {
  CardDetails merged = a;
  for (const CardLine& l : b.lines) {
    if (l.role != CardRole::Other) continue;
    // Searches the growing result and not just a, so a line repeated within b is added once.
    const bool there = std::any_of(merged.lines.begin(), merged.lines.end(),
                                   [&](const CardLine& m) { return m.text == l.text; });
    if (!there) merged.lines.push_back(l);
  }
  return merged;
}

}  // namespace vel::convert
