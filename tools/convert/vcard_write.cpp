#include "vcard_write.h"

namespace vel::convert {

namespace {
constexpr size_t kLineOctets = 75;

const std::string& At(const FieldTexts& f, Field which) { return f[static_cast<size_t>(which)]; }

// The words that are there, joined by blanks.
std::string Joined(std::initializer_list<const std::string*> words, std::string_view between) {
  std::string out;
  for (const std::string* w : words) {
    if (w->empty()) continue;
    if (!out.empty()) out += between;
    out += *w;
  }
  return out;
}
}  // namespace

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case ',': out += "\\,"; break;
      case ';': out += "\\;"; break;
      default: out += c;
    }
  }
  return out;
}

void AppendFolded(std::string& out, std::string_view line) {
  size_t room = kLineOctets;  // a continuation line gives one octet to its leading blank
  while (line.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

std::string VCardOf(const FieldTexts& f, std::string_view uid) {
  std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  AppendFolded(card, "UID:" + EscapeText(uid));
  const std::string& first = At(f, Field::FirstName);
  const std::string& last = At(f, Field::LastName);
  const std::string& title = At(f, Field::Title);
  AppendFolded(card, "N:" + EscapeText(last) + ";" + EscapeText(first) + ";;" + EscapeText(title) + ";");
  AppendFolded(card, "FN:" + EscapeText(Joined({&title, &first, &last}, " ")));
  const Field address[] = {Field::Suite, Field::Street, Field::City, Field::State, Field::Zip};
  std::string adr = "ADR:";
  bool anyAddress = false;
  for (Field part : address) {
    adr += ";" + EscapeText(At(f, part));
    anyAddress = anyAddress || !At(f, part).empty();
  }
  if (anyAddress) AppendFolded(card, adr + ";");
  // Readers file numbers by their type; the first is taken as the home
  // number and the second as the work number, so that each keeps its place.
  // A lone second number also says so outright, for this converter.
  const std::string& phone1 = At(f, Field::Phone1);
  const std::string& phone2 = At(f, Field::Phone2);
  if (!phone1.empty()) AppendFolded(card, "TEL;TYPE=HOME,VOICE:" + EscapeText(phone1));
  if (!phone2.empty())
    AppendFolded(card, (phone1.empty() ? "TEL;TYPE=WORK,VOICE;X-VELLAMOR-FIELD=Phone2:" : "TEL;TYPE=WORK,VOICE:") +
                           EscapeText(phone2));
  const std::string& notes1 = At(f, Field::Notes1);
  const std::string& notes2 = At(f, Field::Notes2);
  if (!notes1.empty() || !notes2.empty())
    AppendFolded(card, "NOTE:" + EscapeText(notes2.empty() ? notes1 : notes1 + "\n" + notes2));
  card += "END:VCARD\r\n";
  return card;
}

}  // namespace vel::convert
