#include "vcard_read.h"

#include <algorithm>

#include "code_page_text.h"
#include "input_error.h"
#include "ui/text.h"
#include "vcard_lines.h"

namespace vel::convert {

namespace {

// Properties that describe the card rather than the contact.
constexpr std::string_view kAboutTheCard[] = {
    "VERSION", "PRODID", "REV", "UID", "KIND", "SOURCE", "NAME", "PROFILE", "CLASS", "SORT-STRING",
};

std::string AtPart(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : std::string(); }

std::string JoinPresent(const std::string& a, const std::string& b, std::string_view between) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + std::string(between) + b;
}

// (Names are compared as string views: the lengths first, cheaply.)
bool IsVCardMark(const ContentLine& line, std::string_view name) {
  return std::string_view(line.name) == name && UpperCase(TrimBoth(line.value)) == "VCARD";
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The value with its encoding (the ENCODING parameter, in upper case) and
// charset undone, still escaped: in room, or, for plain ASCII that names no
// charset (which reads as itself), the line's own value without a copy.
const std::string& DecodedValue(const ContentLine& line, const std::string& encoding, std::string& room) {
  const std::string charset = ParamValue(line, "CHARSET");
  if (encoding == "QUOTED-PRINTABLE") {
    room = DecodeCharset(DecodeQuotedPrintable(line.value), charset);
  } else {
    if (charset.empty() && IsAscii(line.value)) return line.value;
    room = DecodeCharset(line.value, charset);
  }
  return room;
}

struct Telephone {
  std::string text;
  int field = 0;  // 1 or 2 when the card says which, else 0
  bool preferred = false;
};

struct CardBuilder {
  InterchangeContact contact;
  int begunAt = 0;
  bool haveN = false, haveAddress = false, haveNote = false;
  std::vector<Telephone> phones;
  std::string decoded;  // room for a value that had to be decoded

  // Ready for the next card; the room of the last one is kept.
  void Begin(int lineNumber) {
    contact = InterchangeContact();
    begunAt = lineNumber;
    haveN = haveAddress = haveNote = false;
    phones.clear();
  }

  void Notice(const std::string& text) { contact.notices.push_back(contact.where + ": " + text); }
  void LeftOut(const std::string& name) {
    if (std::find(contact.leftOut.begin(), contact.leftOut.end(), name) == contact.leftOut.end())
      contact.leftOut.push_back(name);
  }

  void TakeName(const std::string& value) {
    std::vector<std::string> parts = SplitStructured(value, " ");
    contact[Field::LastName] = JoinPresent(AtPart(parts, 0), AtPart(parts, 4), " ");
    contact[Field::FirstName] = JoinPresent(AtPart(parts, 1), AtPart(parts, 2), " ");
    contact[Field::Title] = AtPart(parts, 3);
  }

  void TakeAddress(const std::string& value) {
    std::vector<std::string> parts = SplitStructured(value, ",");
    contact[Field::Suite] = JoinPresent(AtPart(parts, 1), AtPart(parts, 0), ", ");
    contact[Field::Street] = AtPart(parts, 2);
    contact[Field::City] = AtPart(parts, 3);
    contact[Field::State] = AtPart(parts, 4);
    contact[Field::Zip] = AtPart(parts, 5);
    if (!TrimBoth(AtPart(parts, 6)).empty()) Notice("country \"" + AtPart(parts, 6) + "\" left out: no field for it");
  }

  void TakeNote(const std::string& value) {
    std::string note = Unescape(value);
    size_t cut = note.find_first_of("\r\n");
    contact[Field::Notes1] = note.substr(0, cut);
    if (cut == std::string::npos) return;
    size_t rest = note.compare(cut, 2, "\r\n") == 0 ? cut + 2 : cut + 1;
    contact[Field::Notes2] = note.substr(rest);
  }

  void TakePhone(const ContentLine& line, const std::string& value) {
    Telephone t;
    t.text = TrimBoth(Unescape(value));
    if (t.text.size() >= 4 && UpperCase(t.text.substr(0, 4)) == "TEL:") t.text.erase(0, 4);
    const std::string field = ParamValue(line, "X-VELLAMOR-FIELD");
    t.field = field == "PHONE1" ? 1 : field == "PHONE2" ? 2 : 0;
    t.preferred = HasParam(line, "TYPE", "PREF") || !ParamValue(line, "PREF").empty();
    phones.push_back(t);
  }

  // A second N, ADR or NOTE has no place: said so.
  bool First(bool& seen, const std::string& name) {
    if (seen) Notice("a further " + name + " left out: one fits");
    bool first = !seen;
    seen = true;
    return first;
  }

  void Take(const ContentLine& line) {
    const std::string& name = line.name;
    const std::string_view is = name;  // compared as a view: the length first
    if (std::find(std::begin(kAboutTheCard), std::end(kAboutTheCard), is) != std::end(kAboutTheCard)) return;
    const std::string encoding = ParamValue(line, "ENCODING");
    if (encoding == "B" || encoding == "BASE64") return LeftOut(name);  // a picture or a sound
    const std::string& value = DecodedValue(line, encoding, decoded);
    if (is == "N") {
      if (First(haveN, name)) TakeName(value);
    } else if (is == "FN") {
      contact.fullName = Unescape(value);
    } else if (is == "ORG") {
      contact.organisation = AtPart(SplitStructured(value, ","), 0);
    } else if (is == "ADR") {
      if (First(haveAddress, name)) TakeAddress(value);
    } else if (is == "TEL") {
      TakePhone(line, value);
    } else if (is == "NOTE") {
      if (First(haveNote, name)) TakeNote(value);
    } else {
      LeftOut(name);
    }
  }

  // The two numbers: those the card puts in a field, then preferred ones,
  // then the rest in their order.
  // (One pass per rank in the card's order: a stable sort without the
  // room a sort takes.)
  void PlacePhones() {
    const auto rank = [](const Telephone& t) { return (t.field != 0 ? 0 : 2) + (t.preferred ? 0 : 1); };
    bool taken[3] = {false, false, false};
    for (int r = 0; r < 4; ++r) {
      for (const Telephone& t : phones) {
        if (rank(t) != r) continue;
        int slot = t.field != 0 && !taken[t.field] ? t.field : !taken[1] ? 1 : !taken[2] ? 2 : 0;
        if (slot == 0) {
          Notice("TEL \"" + t.text + "\" left out: two numbers fit");
          continue;
        }
        taken[slot] = true;
        contact[slot == 1 ? Field::Phone1 : Field::Phone2] = t.text;
      }
    }
  }
};

// About how many cards the file holds, for room: "BEGIN:" as most write it.
size_t CardsBegun(std::string_view file) {
  size_t n = 0;
  for (std::string_view mark : {"BEGIN:", "begin:"})
    for (size_t at = file.find(mark); at != std::string_view::npos; at = file.find(mark, at + 1)) ++n;
  return n;
}

[[noreturn]] void Malformed(int line, const std::string& what) {
  throw InputError("line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::vector<InterchangeContact> ReadVCards(std::string_view file) {
  std::vector<InterchangeContact> cards;
  cards.reserve(CardsBegun(file));
  ContentLineReader reader;
  reader.file = file;
  bool inCard = false;
  CardBuilder card;
  for (ContentLine line; NextContentLine(reader, line);) {
    if (!line.hasColon) Malformed(line.lineNumber, "not a vCard content line (no \":\")");
    if (IsVCardMark(line, "BEGIN")) {
      if (inCard) Malformed(line.lineNumber, "BEGIN:VCARD inside the card begun at line " + std::to_string(card.begunAt));
      card.Begin(line.lineNumber);
      card.contact.where = "card " + std::to_string(cards.size() + 1) + " (line " + std::to_string(line.lineNumber) + ")";
      inCard = true;
    } else if (IsVCardMark(line, "END")) {
      if (!inCard) Malformed(line.lineNumber, "END:VCARD without BEGIN:VCARD");
      card.PlacePhones();
      cards.push_back(std::move(card.contact));
      inCard = false;
    } else if (!inCard) {
      Malformed(line.lineNumber, line.name + " outside a card (no BEGIN:VCARD before it)");
    } else {
      card.Take(line);
    }
  }
  if (inCard) Malformed(card.begunAt, "the card begun here has no END:VCARD");
  return cards;
}

}  // namespace vel::convert
