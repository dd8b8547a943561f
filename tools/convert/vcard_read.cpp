#include "vcard_read.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "code_page_text.h"
#include "platform/core/utf8.h"
#include "input_error.h"
#include "reader_limits.h"
#include "text_copy.h"
#include "ui/text.h"
#include "vcard_lines.h"

namespace vel::convert {

namespace {

// What a property is to the reader, found once for each line.
enum class NameKind {
  AboutTheFile,  // says what wrote the file, not what the contact holds: a card written again says it anew
  AboutTheCard,  // describes the card rather than the contact: kept as it came
  Field,         // fills fields of the record (N, FN, ORG, the first ADR and NOTE, TEL)
  Other,         // has no field here: kept as it came and named in leftOut
};

NameKind KindOf(std::string_view name) {
  // By length first, then against the names of that length (each compare
  // of a known length is made in place).
  switch (name.size()) {
    case 1:
      return name == "N" ? NameKind::Field : NameKind::Other;
    case 2:
      return name == "FN" ? NameKind::Field : NameKind::Other;
    case 3:
      if (name == "TEL" || name == "ADR" || name == "ORG") return NameKind::Field;
      return name == "UID" || name == "REV" ? NameKind::AboutTheFile : NameKind::Other;
    case 4:
      if (name == "NOTE") return NameKind::Field;
      return name == "KIND" || name == "NAME" ? NameKind::AboutTheCard : NameKind::Other;
    case 5:
      return name == "CLASS" ? NameKind::AboutTheCard : NameKind::Other;
    case 6:
      if (name == "PRODID") return NameKind::AboutTheFile;
      return name == "SOURCE" ? NameKind::AboutTheCard : NameKind::Other;
    case 7:
      if (name == "VERSION") return NameKind::AboutTheFile;
      return name == "PROFILE" ? NameKind::AboutTheCard : NameKind::Other;
    case 11:
      return name == "SORT-STRING" ? NameKind::AboutTheCard : NameKind::Other;
    default:
      return NameKind::Other;
  }
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Compared in place: the value of a hostile line may be the whole file.
bool IsVCardMark(const ContentLine& line, std::string_view name) {
  if (line.name.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (line.name[i] != name[i]) return false;
  std::string_view value = line.value;
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  constexpr std::string_view kMark = "VCARD";
  if (value.size() != kMark.size()) return false;
  for (size_t i = 0; i < kMark.size(); ++i)
    if ((value[i] & ~0x20) != kMark[i]) return false;
  return true;
}

// How a line's value is written, found once for all that is made of it.
struct Coding {
  bool quotedPrintable = false;  // ENCODING is QUOTED-PRINTABLE
  bool binary = false;           // ENCODING is B or BASE64: a picture or a sound
  std::string_view charset;      // as written; empty when the line names none
  bool rawIsUtf8 = false;        // the whole line as written is valid UTF-8
  bool Plain() const { return !quotedPrintable && charset.empty(); }
};

// Where the first byte that is not ASCII is, eight at a time; npos for none.
size_t FirstNotAscii(std::string_view text) {
  size_t at = 0;
  for (uint64_t eight = 0; at + sizeof eight <= text.size(); at += sizeof eight) {
    std::memcpy(&eight, text.data() + at, sizeof eight);
    if ((eight & 0x8080808080808080u) != 0) break;
  }
  for (; at < text.size(); ++at)
    if (static_cast<unsigned char>(text[at]) >= 0x80) return at;
  return std::string_view::npos;
}

// Whether text is upper (upper case) but for the case of its letters.
bool SameInUpperCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (UpperAscii(text[i]) != upper[i]) return false;
  return true;
}

Coding CodingOf(const ContentLine& line) {
  Coding c;
  // One pass over the parameters for both (ParamValue: the first of each).
  bool encoding = false, charset = false;
  for (const auto& [key, value] : line.params) {
    if (!encoding && key == "ENCODING") {
      encoding = true;
      c.quotedPrintable = SameInUpperCase(value, "QUOTED-PRINTABLE");
      c.binary = SameInUpperCase(value, "B") || SameInUpperCase(value, "BASE64");
    } else if (!charset && key == "CHARSET") {
      charset = true;
      c.charset = value;
    }
  }
  // The ASCII before the first other byte is UTF-8 whatever follows it.
  c.rawIsUtf8 = line.ascii || utf8::IsValid(line.raw.substr(std::min(FirstNotAscii(line.raw), line.raw.size())));
  return c;
}

// The value with its encoding and charset undone, still escaped: the line's
// own value when it needs nothing undone (most lines), else made in room.
// (DecodeCharset reads the charset's name in any case.)
std::string_view DecodedValue(const ContentLine& line, const Coding& coding, std::string& room) {
  if (coding.quotedPrintable) return room = DecodeCharset(DecodeQuotedPrintable(line.value), coding.charset);
  // The value is the end of the line, after a ":": valid where the line is.
  if (coding.charset.empty() && coding.rawIsUtf8) return line.value;
  return room = DecodeCharset(line.value, coding.charset);
}

struct Telephone {
  std::string text;
  int field = 0;  // 1 or 2 when the card says which, else 0
  bool preferred = false;
  size_t lineIndex = 0;  // in the card's lines
};

// A line as the extras file keeps it: as written, unless its value is
// quoted-printable or in a named charset (vCard 2.1), which vCard 3.0 has not:
// then decoded, its line breaks escaped.
void KeptTextInto(const ContentLine& line, const Coding& coding, std::string& text) {
  if (coding.Plain()) {
    if (coding.rawIsUtf8) {
      CopyInto(text, line.raw);
    } else {
      text = AsUtf8(line.raw);
    }
    return;
  }
  CopyInto(text, line.name);
  for (const auto& [key, value] : line.params)
    if (key != "ENCODING" && key != "CHARSET") {
      text += ';';
      text += key;
      text += '=';
      text += value;
    }
  text += ':';
  std::string room;
  const std::string_view value = DecodedValue(line, coding, room);
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    if (value[i] == '\n' || value[i] == '\r') {
      text += "\\n";
    } else {
      text += value[i];
    }
  }
}

// Whether text is empty or only blanks (TrimBoth(text).empty(), no copy made).
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The text without its leading and trailing blanks (TrimBoth), in place.
void TrimInPlace(std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string::npos) return text.clear();
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(' '));
}

// a followed by b, between them when both are there, into out.
void JoinInto(std::string& out, std::string_view a, std::string_view b, std::string_view between) {
  CopyInto(out, a);
  if (!a.empty() && !b.empty()) out += between;
  out += b;
}

// The place and preference of a number, from its parameters in one pass:
// the first X-VELLAMOR-FIELD names its field (Phone1 or Phone2, in any
// case); PREF in a TYPE list, or a first PREF parameter with a value, makes
// it preferred.
void PhoneParamsInto(const ContentLine& line, int& field, bool& preferred) {
  bool fieldSeen = false, prefSeen = false, prefGiven = false, typePref = false;
  field = 0;
  for (const auto& [key, value] : line.params) {
    if (key == "TYPE") {
      typePref = typePref || ListHas(value, "PREF");
    } else if (key == "PREF" && !prefSeen) {
      prefSeen = true;
      prefGiven = !value.empty();
    } else if (key == "X-VELLAMOR-FIELD" && !fieldSeen) {
      fieldSeen = true;
      field = SameInUpperCase(value, "PHONE1") ? 1 : SameInUpperCase(value, "PHONE2") ? 2 : 0;
    }
  }
  preferred = typePref || prefGiven;
}

// Room for the lines of most cards at once (N, FN, ADR, two TEL, NOTE and
// a few more): not a copy of them all as each further line comes.
constexpr size_t kUsualCardLines = 12;

// The contact of a card as its lines come. One builder reads every card of
// a file: its strings keep their room from one card to the next.
struct CardBuilder {
  InterchangeContact contact;
  int begunAt = 0;
  bool haveN = false, haveFullName = false, haveAddress = false, haveNote = false;
  std::vector<Telephone> phones;  // the first phoneCount are the card's
  size_t phoneCount = 0;
  // The parts of a structured value: views into it, or into parts when
  // something in them had to be undone.
  static constexpr size_t kMostParts = 7;  // of ADR
  std::array<std::string_view, kMostParts> views;
  std::vector<std::string> parts;
  size_t partCount = 0;
  std::string note;
  // The card's lines are the first lineCount of contact.cardLines; those
  // after them are the last card's, whose strings keep their room for the
  // next lines (Finish drops them before the card is handed on).
  size_t lineCount = 0;

  // Ready for the next card (what the last one handed on was moved out).
  void Reset() {
    for (std::string& f : contact.fields) f.clear();
    contact.fullName.clear();
    contact.organisation.clear();
    contact.where.clear();
    contact.notices.clear();
    contact.leftOut.clear();
    contact.moreLeftOut = false;
    contact.uid.clear();
    lineCount = 0;
    contact.cardLines.reserve(kUsualCardLines);  // when the last card's were moved out
    begunAt = 0;
    haveN = haveFullName = haveAddress = haveNote = false;
    phoneCount = 0;
  }

  void Notice(const std::string& text) { AddNotice(contact, text); }
  void LeftOut(std::string_view name) { AddLeftOut(contact, name); }

  std::string_view Part(size_t i) const { return i < partCount ? views[i] : std::string_view(); }

  // Most values need nothing undone: their parts are the value's own text,
  // with no copy made to be copied again into the fields.
  void Split(std::string_view value, std::string_view listSeparator, size_t mostParts) {
    partCount = SplitPlainInto(value, mostParts, views.data());
    if (partCount != 0) return;
    partCount = SplitStructuredInto(value, listSeparator, mostParts, parts);
    for (size_t i = 0; i < partCount; ++i) views[i] = parts[i];
  }

  void TakeName(std::string_view value) {
    Split(value, " ", 5);
    JoinInto(contact[Field::LastName], Part(0), Part(4), " ");
    JoinInto(contact[Field::FirstName], Part(1), Part(2), " ");
    CopyInto(contact[Field::Title], Part(3));
  }

  void TakeAddress(std::string_view value) {
    Split(value, ",", kMostParts);
    JoinInto(contact[Field::Suite], Part(1), Part(0), ", ");
    CopyInto(contact[Field::Street], Part(2));
    CopyInto(contact[Field::City], Part(3));
    CopyInto(contact[Field::State], Part(4));
    CopyInto(contact[Field::Zip], Part(5));
    if (!Blank(Part(6))) Notice("country " + Quoted(Part(6)) + " left out: no field for it");
  }

  void TakeNote(std::string_view value) {
    UnescapeInto(value, note);
    size_t cut = note.find_first_of("\r\n");
    CopyInto(contact[Field::Notes1], std::string_view(note).substr(0, cut));
    if (cut == std::string::npos) return;
    size_t rest = note.compare(cut, 2, "\r\n") == 0 ? cut + 2 : cut + 1;
    CopyInto(contact[Field::Notes2], std::string_view(note).substr(rest));
  }

  // False when the number was left out.
  bool TakePhone(const ContentLine& line, std::string_view value, size_t lineIndex) {
    if (phoneCount == phones.size()) phones.emplace_back();
    Telephone& t = phones[phoneCount];
    UnescapeInto(value, t.text);
    TrimInPlace(t.text);
    if (t.text.size() >= 4 && SameInUpperCase(std::string_view(t.text).substr(0, 4), "TEL:")) t.text.erase(0, 4);
    PhoneParamsInto(line, t.field, t.preferred);
    t.lineIndex = lineIndex;
    // Enough to choose the two from; a card of thousands keeps no more.
    if (phoneCount == kMostTelephones) {
      Notice("TEL " + Quoted(t.text) + " left out: two numbers fit");
      return false;
    }
    ++phoneCount;
    return true;
  }

  // A second N, ADR or NOTE has no place: said so.
  bool First(bool& seen, std::string_view name) {
    if (seen) Notice("a further " + std::string(name) + " left out: one fits");
    bool first = !seen;
    seen = true;
    return first;
  }

  // Keeps the line; its index among the card's lines.
  size_t Keep(const ContentLine& line, const Coding& coding, CardRole role) {
    if (lineCount == contact.cardLines.size()) contact.cardLines.emplace_back();
    CardLine& kept = contact.cardLines[lineCount];
    kept.role = role;
    KeptTextInto(line, coding, kept.text);
    return lineCount++;
  }

  void Take(const ContentLine& line) {
    const std::string_view name = line.name;
    const Coding coding = CodingOf(line);
    std::string room;  // a value that had to be decoded
    if (name == "UID") {
      UnescapeInto(DecodedValue(line, coding, room), contact.uid);
      TrimInPlace(contact.uid);
    }
    const NameKind kind = KindOf(name);
    if (kind == NameKind::AboutTheFile) return;
    const size_t kept = Keep(line, coding, CardRole::Other);
    if (kind == NameKind::AboutTheCard) return;
    if (coding.binary) return LeftOut(name);  // a picture or a sound
    // A value with no field here is never decoded (it may be most of the file).
    if (kind != NameKind::Field) return LeftOut(name);
    const std::string_view value = DecodedValue(line, coding, room);
    CardRole& role = contact.cardLines[kept].role;
    if (name == "N") {
      if (First(haveN, name)) {
        TakeName(value);
        role = CardRole::Name;
      }
    } else if (name == "FN") {
      UnescapeInto(value, contact.fullName);
      if (!haveFullName) role = CardRole::FullName;
      haveFullName = true;
    } else if (name == "ORG") {
      Split(value, ",", 1);
      CopyInto(contact.organisation, Part(0));
    } else if (name == "ADR") {
      if (First(haveAddress, name)) {
        TakeAddress(value);
        role = CardRole::Address;
      }
    } else if (name == "TEL") {
      TakePhone(line, value, kept);
    } else if (name == "NOTE") {
      if (First(haveNote, name)) {
        TakeNote(value);
        role = CardRole::Note;
      }
    } else {
      LeftOut(name);
    }
  }

  // The card as it is handed on: its lines only, its numbers placed.
  void Finish() {
    contact.cardLines.resize(lineCount);
    PlacePhones();
  }

  // The two numbers: those the card puts in a field, then preferred ones,
  // then the rest in their order.
  void PlacePhones() {
    // A stable insertion sort: a card has a few numbers, and a sort that
    // takes room of its own would take it for every card.
    const auto before = [](const Telephone& a, const Telephone& b) {
      return (a.field != 0) > (b.field != 0) || ((a.field != 0) == (b.field != 0) && a.preferred > b.preferred);
    };
    for (size_t i = 1; i < phoneCount; ++i)
      for (size_t k = i; k > 0 && before(phones[k], phones[k - 1]); --k) std::swap(phones[k], phones[k - 1]);
    bool taken[3] = {false, false, false};
    for (size_t i = 0; i < phoneCount; ++i) {
      const Telephone& t = phones[i];
      int slot = t.field != 0 && !taken[t.field] ? t.field : !taken[1] ? 1 : !taken[2] ? 2 : 0;
      if (slot == 0) {
        Notice("TEL " + Quoted(t.text) + " left out: two numbers fit");
        continue;
      }
      taken[slot] = true;
      CopyInto(contact[slot == 1 ? Field::Phone1 : Field::Phone2], t.text);
      contact.cardLines[t.lineIndex].role = slot == 1 ? CardRole::Phone1 : CardRole::Phone2;
    }
  }
};

[[noreturn]] void Malformed(int line, const std::string& what) {
  throw InputError("line " + std::to_string(line) + ": " + what);
}

}  // namespace

// About how many cards the file holds, for room: "BEGIN:" as most write it.
size_t CardsBegun(std::string_view file) {
  size_t n = 0;
  for (std::string_view mark : {"BEGIN:", "begin:"})
    for (size_t at = file.find(mark); at != std::string_view::npos; at = file.find(mark, at + 1)) ++n;
  return n;
}

CardsPartStart ReadVCardsPart(std::string_view part, CardsPartStart start, const CardTake& take) {
  ContentLineReader reader;
  reader.file = part;
  reader.lineNumber = start.lineNumber;
  bool inCard = false;
  size_t read = start.cardsBefore;  // cards ended so far, in the whole file
  CardBuilder card;
  for (ContentLine line; NextContentLine(reader, line);) {
    if (!line.hasColon) Malformed(line.lineNumber, "not a vCard content line (no \":\")");
    if (IsVCardMark(line, "BEGIN")) {
      if (inCard) Malformed(line.lineNumber, "BEGIN:VCARD inside the card begun at line " + std::to_string(card.begunAt));
      CheckContactCount(read + 1);
      card.Reset();
      card.begunAt = line.lineNumber;
      std::string& where = card.contact.where;  // "card 3 (line 17)", made in one string
      where.reserve(32);
      where += "card ";
      where += std::to_string(read + 1);
      where += " (line ";
      where += std::to_string(line.lineNumber);
      where += ')';
      inCard = true;
    } else if (IsVCardMark(line, "END")) {
      if (!inCard) Malformed(line.lineNumber, "END:VCARD without BEGIN:VCARD");
      card.Finish();
      ++read;
      take(card.contact);
      inCard = false;
    } else if (!inCard) {
      Malformed(line.lineNumber, Shortened(line.name) + " outside a card (no BEGIN:VCARD before it)");
    } else {
      card.Take(line);
    }
  }
  if (inCard) Malformed(card.begunAt, "the card begun here has no END:VCARD");
  return {reader.lineNumber, read};
}

std::string_view WithoutByteOrderMark(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);  // as on a CSV file
  return file;
}

void ReadVCardsEach(std::string_view file, const CardTake& take) { ReadVCardsPart(WithoutByteOrderMark(file), {}, take); }

std::vector<InterchangeContact> ReadVCards(std::string_view file) {
  std::vector<InterchangeContact> cards;
  cards.reserve(std::min(CardsBegun(file), kMostContacts));
  ReadVCardsEach(file, [&](InterchangeContact& c) { cards.push_back(std::move(c)); });
  return cards;
}

}  // namespace vel::convert
