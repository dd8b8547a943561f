#include "vcard_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "input_error.h"
#include "reader_limits.h"
#include "text_copy.h"

namespace vel::convert {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

struct PhysicalLine {
  std::string_view text;
  size_t next;  // where the line after it begins
  bool ascii;   // every byte of text is ASCII
};

// Where the line that begins at at ends: its first CR or LF, or the end of
// the file; and whether every byte before it is ASCII, seen on the way.
// Eight bytes at a time while none of them is below 0x0E (CR and LF are; a
// tab is too, and is looked at byte by byte): (x - 0x0E in each byte) & ~x
// has the high bit of some byte set exactly when some byte of x is below
// 0x0E, and its lowest such bit is that of the first of them.
struct LineEnd {
  size_t at;
  bool ascii;
};
LineEnd LineEndFrom(std::string_view file, size_t at) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  uint64_t seen = 0;  // the bytes before the end, or'd together
  for (uint64_t eight = 0; at + sizeof eight <= file.size(); at += sizeof eight) {
    std::memcpy(&eight, file.data() + at, sizeof eight);
    if (const uint64_t below = (eight - kOnes * 0x0E) & ~eight & kHigh; below != 0) {
      if constexpr (std::endian::native == std::endian::little) at += static_cast<size_t>(std::countr_zero(below)) / 8;
      break;
    }
    seen |= eight;
  }
  for (; at < file.size() && file[at] != '\n' && file[at] != '\r'; ++at) seen |= static_cast<unsigned char>(file[at]);
  return {at, (seen & kHigh) == 0};
}

// The physical line that begins at at: up to CR LF, LF or CR.
PhysicalLine PhysicalAt(std::string_view file, size_t at) {
  const LineEnd end = LineEndFrom(file, at);
  size_t next = end.at + 1;
  if (end.at + 1 < file.size() && file[end.at] == '\r' && file[end.at + 1] == '\n') ++next;
  return {file.substr(at, end.at - at), next, end.ascii};
}

bool IsFoldedContinuation(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

// The part before the first ":" that is not inside a quoted parameter value;
// npos when there is none.
size_t ColonAt(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

bool SaysQuotedPrintable(std::string_view line) {
  size_t colon = ColonAt(line);
  return colon != std::string_view::npos && UpperCase(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Whether text is upper (upper case) but for the case of its letters.
bool SameInUpperCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(text[i]) != upper[i]) return false;
  return true;
}

// Text made for the line, in its room: the name or a parameter name in upper
// case, or a value without its quotes. The room holds the whole head before
// the first piece goes in (ParseLine), and each piece made is at most as
// long as the part of the head it was made from: the room never moves, and
// the views into it stay valid.
std::string_view MadeText(ContentLine& line, std::string_view written, bool upper) {
  const size_t at = line.room.size();
  for (char c : written) {
    if (upper) {
      line.room += Upper(c);
    } else if (c != '"') {
      line.room += c;
    }
  }
  return std::string_view(line.room).substr(at);
}

// The name in upper case: the text as written when it is so already (most
// names), else made.
std::string_view UpperName(ContentLine& line, std::string_view written) {
  bool lower = false;  // looked for without a branch a byte: names are short
  for (char c : written) lower |= static_cast<unsigned char>(c - 'a') < 26;
  return lower ? MadeText(line, written, true) : written;
}

void AddParameter(std::string_view piece, ContentLine& line) {
  ContentParam& param = line.params.emplace_back();
  size_t eq = piece.find('=');
  if (eq == std::string_view::npos) {
    bool encoding = SameInUpperCase(piece, "QUOTED-PRINTABLE") || SameInUpperCase(piece, "BASE64") ||
                    SameInUpperCase(piece, "8BIT") || SameInUpperCase(piece, "7BIT");
    param.key = encoding ? "ENCODING" : "TYPE";
    param.value = piece;
    return;
  }
  param.key = UpperName(line, piece.substr(0, eq));
  const std::string_view written = piece.substr(eq + 1);
  // Most values: as written; else the value without its quotes.
  param.value = written.find('"') == std::string_view::npos ? written : MadeText(line, written, false);
}

// The line into line, whose room is kept from the line before. One pass
// over the head finds its pieces (split at each ";" outside quotes) and the
// ":" that ends it.
void ParseLine(std::string_view logical, bool ascii, int number, ContentLine& line) {
  line.lineNumber = number;
  line.ascii = ascii;
  line.params.clear();
  line.room.clear();
  line.raw = logical;
  constexpr size_t kNone = std::string_view::npos;
  size_t colon = kNone, nameEnd = kNone;
  size_t lastDot = kNone;  // in the name, quoted or not: where its group ends
  bool quoted = false;
  for (size_t i = 0; i < logical.size(); ++i) {
    const char c = logical[i];
    if (c > ';') continue;  // letters and "=": the bytes of most heads, none of the four
    if (c == '.' && nameEnd == kNone) lastDot = i;
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ':') {
      colon = i;
      break;
    }
    if (c == ';' && nameEnd == kNone) nameEnd = i;
  }
  line.hasColon = colon != kNone;
  if (!line.hasColon) {
    line.name = {};
    line.value = {};
    return;
  }
  const std::string_view head = logical.substr(0, colon);
  if (nameEnd == kNone) nameEnd = colon;
  std::string_view name = head.substr(0, nameEnd);
  if (lastDot != kNone) name.remove_prefix(lastDot + 1);
  if (line.room.capacity() < head.size()) line.room.reserve(head.size());  // see MadeText
  line.name = UpperName(line, name);
  // The parameters: each piece after the name, split as the pass found.
  for (size_t at = nameEnd + 1; at <= head.size();) {
    size_t end = at;
    for (bool q = false; end < head.size(); ++end) {
      const char c = head[end];
      if (c > ';') continue;  // as in the pass above
      if (c == '"') {
        q = !q;
      } else if (c == ';' && !q) {
        break;
      }
    }
    const std::string_view piece = head.substr(at, end - at);
    if (!piece.empty() && line.params.size() == kMostParameters)
      throw InputError("line " + std::to_string(number) + ": more than " + std::to_string(kMostParameters) +
                       " parameters");
    if (!piece.empty()) AddParameter(piece, line);
    at = end + 1;
  }
  line.value = logical.substr(colon + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Upper(c);
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

namespace {
// The physical line at r.at, found once: the look for a fold after a line
// finds the line that comes next.
PhysicalLine LineAt(ContentLineReader& r) {
  if (r.aheadNext != 0) return {r.ahead, r.aheadNext, r.aheadAscii};
  const PhysicalLine line = PhysicalAt(r.file, r.at);
  r.ahead = line.text;
  r.aheadNext = line.next;
  r.aheadAscii = line.ascii;
  return line;
}
}  // namespace

bool NextContentLine(ContentLineReader& r, ContentLine& line) {
  while (r.at < r.file.size()) {
    const PhysicalLine first = LineAt(r);
    r.aheadNext = 0;
    const int number = r.lineNumber++;
    r.at = first.next;
    // Blank: nothing but blanks and tabs (most lines are not from their first byte).
    size_t blank = 0;
    while (blank < first.text.size() && (first.text[blank] == ' ' || first.text[blank] == '\t')) ++blank;
    if (blank == first.text.size()) continue;
    std::string_view logical = first.text;  // most lines are whole: no copy
    bool ascii = first.ascii;
    while (r.at < r.file.size()) {
      const PhysicalLine next = LineAt(r);
      const bool folded = IsFoldedContinuation(next.text);
      const bool softBreak = !folded && !logical.empty() && logical.back() == '=' && SaysQuotedPrintable(logical);
      if (!folded && !softBreak) break;
      if (logical.data() != r.joined.data()) r.joined.assign(logical);
      if (softBreak) r.joined.pop_back();
      r.joined.append(folded ? next.text.substr(1) : next.text);
      logical = r.joined;
      ascii = ascii && next.ascii;
      r.at = next.next;
      r.aheadNext = 0;
      ++r.lineNumber;
    }
    ParseLine(logical, ascii, number, line);
    return true;
  }
  return false;
}

std::string ParamValue(const ContentLine& line, std::string_view name) {
  for (const auto& [key, value] : line.params)
    if (key == name) return UpperCase(value);
  return {};
}

bool ListHas(std::string_view all, std::string_view value) {
  // Compared in place, letter by letter in upper case: no copy of the values.
  for (size_t start = 0; start <= all.size();) {
    const size_t comma = std::min(all.find(',', start), all.size());
    if (SameInUpperCase(all.substr(start, comma - start), value)) return true;
    start = comma + 1;
  }
  return false;
}

bool HasParam(const ContentLine& line, std::string_view name, std::string_view value) {
  for (const auto& [key, values] : line.params)
    if (key == name && ListHas(values, value)) return true;
  return false;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool room = i + 2 < text.size();
    int high = room ? HexValue(text[i + 1]) : -1;
    int low = room ? HexValue(text[i + 2]) : -1;
    if (text[i] == '=' && high >= 0 && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {
// Whether a backslash before next is an escape (Unescape), and what it stands for.
bool IsEscape(char next) {
  return next == 'n' || next == 'N' || next == '\\' || next == ',' || next == ';' || next == ':';
}
char Escaped(char next) { return next == 'n' || next == 'N' ? '\n' : next; }
}  // namespace

size_t SplitStructuredInto(std::string_view value, std::string_view listSeparator, size_t mostParts,
                           std::vector<std::string>& parts) {
  size_t count = 0;
  const auto fresh = [&]() -> std::string& {  // a part of those kept, emptied
    if (count == parts.size()) parts.emplace_back();
    std::string& part = parts[count++];
    part.clear();
    return part;
  };
  std::string* part = &fresh();
  size_t run = 0;  // the start of the plain text not yet in the part
  // Each part is made unescaped as it is split: no copy of it to unescape.
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' && c != ';' && c != ',') continue;
    part->append(value.data() + run, i - run);
    run = i + 1;
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[++i];  // never a separator, escaped or not
      run = i + 1;
      if (!IsEscape(next)) *part += c;
      *part += IsEscape(next) ? Escaped(next) : next;
    } else if (c == ';') {
      if (count == mostParts) return count;
      part = &fresh();
    } else if (c == ',') {
      *part += listSeparator;
    } else {
      *part += c;  // a backslash at the very end
    }
  }
  part->append(value.data() + run, value.size() - run);
  return count;
}

size_t SplitPlainInto(std::string_view value, size_t mostParts, std::string_view* views) {
  // What each byte is to the split: one look a byte.
  enum : char { kPlain, kCut, kNotPlain };
  static constexpr auto kKind = [] {
    std::array<char, 256> kind{};
    kind[static_cast<unsigned char>(';')] = kCut;
    kind[static_cast<unsigned char>('\\')] = kNotPlain;
    kind[static_cast<unsigned char>(',')] = kNotPlain;
    return kind;
  }();
  size_t count = 0, start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char kind = kKind[static_cast<unsigned char>(value[i])];
    if (kind == kPlain) continue;
    if (kind == kNotPlain) return 0;
    views[count++] = value.substr(start, i - start);
    if (count == mostParts) return count;  // the rest is never looked at, as by SplitStructuredInto
    start = i + 1;
  }
  views[count++] = value.substr(start);
  return count;
}

std::vector<std::string> SplitStructured(std::string_view value, std::string_view listSeparator, size_t mostParts) {
  std::vector<std::string> parts;
  parts.reserve(std::min<size_t>(mostParts, 8));
  parts.resize(SplitStructuredInto(value, listSeparator, mostParts, parts));
  return parts;
}

void UnescapeInto(std::string_view text, std::string& out) {
  // Most values have no backslash at all: found at once, taken whole.
  size_t i = text.find('\\');
  if (i == std::string_view::npos) {
    CopyInto(out, text);
    return;
  }
  out.clear();
  size_t run = 0;  // plain text goes in whole, from one backslash to the next
  for (; i < text.size(); i = text.find('\\', i + 1)) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (!IsEscape(next)) continue;
    out.append(text.data() + run, i - run);
    out += Escaped(next);
    run = ++i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  UnescapeInto(text, out);
  return out;
}

}  // namespace vel::convert
