#include "vcard_write.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstring>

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

// Where a content line goes as it is made: onto the end of a string, or
// compared with a line given (an import asks whether a card's line is the
// one this converter would write, without writing it).
struct LineText {
  std::string& line;
  void Put(std::string_view s) { line.append(s); }
  void Put(char c) { line += c; }
};
// Onto room made beforehand, large enough for the whole card: no check of
// the room for each piece (a card is made of forty of them).
struct LineCursor {
  char* at;
  void Put(std::string_view s) {
    std::memcpy(at, s.data(), s.size());
    at += s.size();
  }
  void Put(char c) { *at++ = c; }
};
struct LineMatch {
  std::string_view rest;
  bool same = true;
  void Put(std::string_view s) {
    if (same && rest.starts_with(s)) {
      rest.remove_prefix(s.size());
    } else {
      same = false;
    }
  }
  void Put(char c) {
    if (same && !rest.empty() && rest.front() == c) {
      rest.remove_prefix(1);
    } else {
      same = false;
    }
  }
};

// The plain run up to c, then c escaped; the next run starts after it.
template <class Out>
const char* PutRunAndEscape(Out& out, const char* run, const char* c) {
  out.Put(std::string_view(run, static_cast<size_t>(c - run)));
  out.Put('\\');
  out.Put(*c == '\n' ? 'n' : *c);
  return c + 1;
}

// A text value with its escapes. Plain runs go in whole: most values need no
// escape at all.
template <class Out>
void PutEscaped(Out& out, std::string_view text) {
  const char* run = text.data();
  const char* const end = run + text.size();
  for (const char* c = run; c != end; ++c)
    if (kEscaped[static_cast<unsigned char>(*c)]) run = PutRunAndEscape(out, run, c);
  out.Put(std::string_view(run, static_cast<size_t>(end - run)));
}

// The same for a field's text, which is a string and so ends in a 0x00
// byte: the next byte to escape is found by strcspn, many bytes a step (the
// escapes of five hundred cards' fields are sought in one of these). A
// 0x00 byte within the text stops it as well, and is passed over.
template <class Out>
void PutEscaped(Out& out, const std::string& text) {
  constexpr const char* kToEscape = "\\\n,;";
  const char* run = text.c_str();
  const char* const end = run + text.size();
  for (const char* c = run + std::strcspn(run, kToEscape); c < end; c += 1 + std::strcspn(c + 1, kToEscape))
    if (*c != '\0') run = PutRunAndEscape(out, run, c);
  out.Put(std::string_view(run, static_cast<size_t>(end - run)));
}

// The words that are there, escaped and joined by blanks.
template <class Out>
void PutJoined(Out& line, std::initializer_list<const std::string*> words) {
  bool first = true;
  for (const std::string* w : words) {
    if (w->empty()) continue;
    if (!first) line.Put(' ');
    PutEscaped(line, *w);
    first = false;
  }
}

// ADR with the suite as the extended address; false when no part is there.
template <class Out>
bool AddressLine(Out& line, const FieldTexts& f) {
  const Field address[] = {Field::Suite, Field::Street, Field::City, Field::State, Field::Zip};
  line.Put("ADR:");
  bool anyAddress = false;
  for (Field part : address) {
    line.Put(';');
    PutEscaped(line, At(f, part));
    anyAddress = anyAddress || !At(f, part).empty();
  }
  line.Put(';');
  return anyAddress;
}

// Readers file numbers by their type; the first is taken as the home number
// and the second as the work number, so that each keeps its place. A lone
// second number also says so outright, for this converter.
template <class Out>
bool PhoneLine(Out& line, const FieldTexts& f, Field which) {
  const std::string& number = At(f, which);
  if (number.empty()) return false;
  if (which == Field::Phone1) {
    line.Put("TEL;TYPE=HOME,VOICE:");
  } else {
    line.Put(At(f, Field::Phone1).empty() ? "TEL;TYPE=WORK,VOICE;X-VELLAMOR-FIELD=Phone2:" : "TEL;TYPE=WORK,VOICE:");
  }
  PutEscaped(line, number);
  return true;
}

// NOTE with both lines of notes, a line break between them.
template <class Out>
bool NoteLine(Out& line, const FieldTexts& f) {
  const std::string& notes1 = At(f, Field::Notes1);
  const std::string& notes2 = At(f, Field::Notes2);
  if (notes1.empty() && notes2.empty()) return false;
  line.Put("NOTE:");
  PutEscaped(line, notes1);
  if (!notes2.empty()) {
    line.Put("\\n");
    PutEscaped(line, notes2);
  }
  return true;
}

template <class Out>
bool NameLine(Out& line, const FieldTexts& f) {
  line.Put("N:");
  PutEscaped(line, At(f, Field::LastName));
  line.Put(';');
  PutEscaped(line, At(f, Field::FirstName));
  line.Put(";;");
  PutEscaped(line, At(f, Field::Title));
  line.Put(';');
  return true;
}

template <class Out>
bool FullNameLine(Out& line, const FieldTexts& f) {
  line.Put("FN:");
  PutJoined(line, {&At(f, Field::Title), &At(f, Field::FirstName), &At(f, Field::LastName)});
  return true;
}

template <class Out>
bool PutPlainLine(CardRole role, const FieldTexts& f, Out& line) {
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

constexpr CardRole kPlainOrder[] = {CardRole::Name,   CardRole::FullName, CardRole::Address,
                                    CardRole::Phone1, CardRole::Phone2,   CardRole::Note};
}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  LineText line{out};
  PutEscaped(line, text);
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
  line.clear();
  LineText out{line};
  return PutPlainLine(role, f, out);
}

PlainLineMatch MatchPlainCardLine(CardRole role, const FieldTexts& f, std::string_view line) {
  LineMatch match{line};
  if (!PutPlainLine(role, f, match)) return PlainLineMatch::None;
  return match.same && match.rest.empty() ? PlainLineMatch::Same : PlainLineMatch::Differs;
}

namespace {
constexpr std::string_view kCardStart = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
constexpr std::string_view kUid = "UID:";

// A UID as this converter makes them needs no escape and no fold: written
// straight onto the card.
bool PlainUid(std::string_view uid) {
  return kUid.size() + uid.size() <= kLineOctets &&
         std::none_of(uid.begin(), uid.end(), [](char c) { return kEscaped[static_cast<unsigned char>(c)]; });
}
}  // namespace

void AppendCardStart(std::string& card, std::string_view uid) {
  card += kCardStart;
  if (PlainUid(uid)) {
    card += kUid;
    card += uid;
    card += "\r\n";
    return;
  }
  std::string line(kUid);
  AppendEscaped(line, uid);
  AppendFolded(card, line);
}

void AppendVCard(std::string& card, const FieldTexts& f, std::string_view uid) {
  const bool plainUid = PlainUid(uid);
  if (!plainUid) AppendCardStart(card, uid);
  // Room for the rest of the card at once: its fixed text, and every field
  // escaped (at most twice its length) and given twice (the names in N and
  // FN), with room to spare for the folds of a long line.
  constexpr size_t kFixedText = 160;
  size_t room = kFixedText + (plainUid ? kCardStart.size() + kUid.size() + uid.size() + 2 : 0);
  for (const std::string& text : f) room += 5 * text.size();
  const size_t start = card.size();
  card.resize(start + room);
  LineCursor out{card.data() + start};
  if (plainUid) {
    out.Put(kCardStart);
    out.Put(kUid);
    out.Put(uid);
    out.Put("\r\n");
  }
  for (CardRole role : kPlainOrder) {
    char* const line = out.at;
    if (!PutPlainLine(role, f, out)) {
      out.at = line;  // an address line with no part there
      continue;
    }
    if (static_cast<size_t>(out.at - line) > kLineOctets) {
      // Rare (a long address or note): taken off and put back folded.
      std::string folded;
      AppendFolded(folded, std::string_view(line, static_cast<size_t>(out.at - line)));
      out.at = line;
      out.Put(folded);
      continue;
    }
    out.Put("\r\n");
  }
  out.Put("END:VCARD\r\n");
  card.resize(static_cast<size_t>(out.at - card.data()));
}

std::string VCardOf(const FieldTexts& f, std::string_view uid) {
  std::string card;
  AppendVCard(card, f, uid);
  return card;
}

}  // namespace vel::convert
