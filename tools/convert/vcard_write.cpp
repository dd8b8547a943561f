#include "vcard_write.h"

#include <array>

namespace vel::convert {

namespace {
constexpr size_t kLineOctets = 75;

// The characters a text value escapes: backslash, line break, comma, semicolon.
constexpr auto kEscaped = [] {
  std::array<bool, 256> escaped{};
  for (unsigned char c : std::string_view("\\\n,;")) escaped[c] = true;
  return escaped;
}();

const std::string& At(const FieldTexts& f, Field which) { return f[static_cast<size_t>(which)]; }

// The words that are there, escaped and joined by blanks.
void AppendJoined(std::string& line, std::initializer_list<const std::string*> words) {
  bool first = true;
  for (const std::string* w : words) {
    if (w->empty()) continue;
    if (!first) line += ' ';
    AppendEscaped(line, *w);
    first = false;
  }
}

// ADR with the suite as the extended address; false when no part is there.
bool AddressLine(std::string& line, const FieldTexts& f) {
  const Field address[] = {Field::Suite, Field::Street, Field::City, Field::State, Field::Zip};
  line = "ADR:";
  bool anyAddress = false;
  for (Field part : address) {
    line += ';';
    AppendEscaped(line, At(f, part));
    anyAddress = anyAddress || !At(f, part).empty();
  }
  line += ';';
  return anyAddress;
}

// Readers file numbers by their type; the first is taken as the home number
// and the second as the work number, so that each keeps its place. A lone
// second number also says so outright, for this converter.
bool PhoneLine(std::string& line, const FieldTexts& f, Field which) {
  const std::string& number = At(f, which);
  if (number.empty()) return false;
  if (which == Field::Phone1) {
    line = "TEL;TYPE=HOME,VOICE:";
  } else {
    line = At(f, Field::Phone1).empty() ? "TEL;TYPE=WORK,VOICE;X-VELLAMOR-FIELD=Phone2:" : "TEL;TYPE=WORK,VOICE:";
  }
  AppendEscaped(line, number);
  return true;
}

// NOTE with both lines of notes, a line break between them.
bool NoteLine(std::string& line, const FieldTexts& f) {
  const std::string& notes1 = At(f, Field::Notes1);
  const std::string& notes2 = At(f, Field::Notes2);
  if (notes1.empty() && notes2.empty()) return false;
  line = "NOTE:";
  AppendEscaped(line, notes1);
  if (!notes2.empty()) {
    line += "\\n";
    AppendEscaped(line, notes2);
  }
  return true;
}

bool NameLine(std::string& line, const FieldTexts& f) {
  line = "N:";
  AppendEscaped(line, At(f, Field::LastName));
  line += ';';
  AppendEscaped(line, At(f, Field::FirstName));
  line += ";;";
  AppendEscaped(line, At(f, Field::Title));
  line += ';';
  return true;
}

bool FullNameLine(std::string& line, const FieldTexts& f) {
  line = "FN:";
  AppendJoined(line, {&At(f, Field::Title), &At(f, Field::FirstName), &At(f, Field::LastName)});
  return true;
}

constexpr CardRole kPlainOrder[] = {CardRole::Name,   CardRole::FullName, CardRole::Address,
                                    CardRole::Phone1, CardRole::Phone2,   CardRole::Note};
}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  // Plain runs go in whole: most values need no escape at all.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!kEscaped[static_cast<unsigned char>(c)]) continue;
    out.append(text.data() + run, i - run);
    out += '\\';
    out += c == '\n' ? 'n' : c;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void AppendFolded(std::string& out, std::string_view line) {
  size_t room = kLineOctets;  // a continuation line gives one octet to its leading blank
  while (line.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    if (cut == 0) cut = room;  // no UTF-8 character begins in the piece (a hand-edited line): cut at the octets
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

bool PlainCardLine(CardRole role, const FieldTexts& f, std::string& line) {
  switch (role) {
    case CardRole::Name: return NameLine(line, f);
    case CardRole::FullName: return FullNameLine(line, f);
    case CardRole::Address: return AddressLine(line, f);
    case CardRole::Phone1: return PhoneLine(line, f, Field::Phone1);
    case CardRole::Phone2: return PhoneLine(line, f, Field::Phone2);
    case CardRole::Note: return NoteLine(line, f);
    default: return false;
  }
}

void AppendCardStart(std::string& card, std::string_view uid) {
  std::string line = "UID:";
  AppendEscaped(line, uid);
  card += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  AppendFolded(card, line);
}

void AppendVCard(std::string& card, const FieldTexts& f, std::string_view uid) {
  AppendCardStart(card, uid);
  std::string line;  // one content line before it is folded
  line.reserve(128);
  for (CardRole role : kPlainOrder)
    if (PlainCardLine(role, f, line)) AppendFolded(card, line);
  card += "END:VCARD\r\n";
}

std::string VCardOf(const FieldTexts& f, std::string_view uid) {
  std::string card;
  AppendVCard(card, f, uid);
  return card;
}

}  // namespace vel::convert
