#include "vcard_lines.h"

#include <algorithm>

#include "input_error.h"
#include "reader_limits.h"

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
};

// The physical line that begins at at: up to CR LF, LF or CR.
PhysicalLine PhysicalAt(std::string_view file, size_t at) {
  size_t end = std::min(file.find('\n', at), file.size());
  end = std::min(file.substr(0, end).find('\r', at), end);
  size_t next = end + 1;
  if (end + 1 < file.size() && file[end] == '\r' && file[end + 1] == '\n') ++next;
  return {file.substr(at, end - at), next};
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

void AddParameter(std::string_view piece, std::vector<std::pair<std::string, std::string>>& params) {
  auto& [key, value] = params.emplace_back();
  size_t eq = piece.find('=');
  if (eq == std::string_view::npos) {
    bool encoding = SameInUpperCase(piece, "QUOTED-PRINTABLE") || SameInUpperCase(piece, "BASE64") ||
                    SameInUpperCase(piece, "8BIT") || SameInUpperCase(piece, "7BIT");
    key = encoding ? "ENCODING" : "TYPE";
    value.assign(piece);
    return;
  }
  key.assign(piece.substr(0, eq));
  for (char& c : key) c = Upper(c);
  const std::string_view written = piece.substr(eq + 1);
  if (written.find('"') == std::string_view::npos) {
    value.assign(written);  // most values: as written
    return;
  }
  for (char c : written)
    if (c != '"') value += c;
}

// The line into line, whose strings keep their room from the line before.
// One pass over the head finds its pieces (split at each ";" outside
// quotes) and the ":" that ends it.
void ParseLine(std::string_view logical, int number, ContentLine& line) {
  line.lineNumber = number;
  line.params.clear();
  line.raw = logical;
  constexpr size_t kNone = std::string_view::npos;
  size_t colon = kNone, nameEnd = kNone;
  bool quoted = false;
  for (size_t i = 0; i < logical.size(); ++i) {
    const char c = logical[i];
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
    line.name.clear();
    line.value = {};
    return;
  }
  const std::string_view head = logical.substr(0, colon);
  if (nameEnd == kNone) nameEnd = colon;
  std::string_view name = head.substr(0, nameEnd);
  if (size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  line.name.assign(name);
  for (char& c : line.name) c = Upper(c);
  // The parameters: each piece after the name, split as the pass found.
  for (size_t at = nameEnd + 1; at <= head.size();) {
    size_t end = at;
    for (bool q = false; end < head.size() && (head[end] != ';' || q); ++end)
      if (head[end] == '"') q = !q;
    const std::string_view piece = head.substr(at, end - at);
    if (!piece.empty() && line.params.size() == kMostParameters)
      throw InputError("line " + std::to_string(number) + ": more than " + std::to_string(kMostParameters) +
                       " parameters");
    if (!piece.empty()) AddParameter(piece, line.params);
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
  if (r.aheadNext != 0) return {r.ahead, r.aheadNext};
  const PhysicalLine line = PhysicalAt(r.file, r.at);
  r.ahead = line.text;
  r.aheadNext = line.next;
  return line;
}
}  // namespace

bool NextContentLine(ContentLineReader& r, ContentLine& line) {
  while (r.at < r.file.size()) {
    const PhysicalLine first = LineAt(r);
    r.aheadNext = 0;
    const int number = r.lineNumber++;
    r.at = first.next;
    if (first.text.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string_view logical = first.text;  // most lines are whole: no copy
    while (r.at < r.file.size()) {
      const PhysicalLine next = LineAt(r);
      const bool folded = IsFoldedContinuation(next.text);
      const bool softBreak = !folded && !logical.empty() && logical.back() == '=' && SaysQuotedPrintable(logical);
      if (!folded && !softBreak) break;
      if (logical.data() != r.joined.data()) r.joined.assign(logical);
      if (softBreak) r.joined.pop_back();
      r.joined.append(folded ? next.text.substr(1) : next.text);
      logical = r.joined;
      r.at = next.next;
      r.aheadNext = 0;
      ++r.lineNumber;
    }
    ParseLine(logical, number, line);
    return true;
  }
  return false;
}

std::string ParamValue(const ContentLine& line, std::string_view name) {
  for (const auto& [key, value] : line.params)
    if (key == name) return UpperCase(value);
  return {};
}

bool HasParam(const ContentLine& line, std::string_view name, std::string_view value) {
  // Compared in place, letter by letter in upper case: no copy of the values.
  const auto sameInUpperCase = [&](std::string_view written) {
    if (written.size() != value.size()) return false;
    for (size_t i = 0; i < written.size(); ++i)
      if (Upper(written[i]) != value[i]) return false;
    return true;
  };
  for (const auto& [key, values] : line.params) {
    if (key != name) continue;
    const std::string_view all = values;
    for (size_t start = 0; start <= all.size();) {
      const size_t comma = std::min(all.find(',', start), all.size());
      if (sameInUpperCase(all.substr(start, comma - start))) return true;
      start = comma + 1;
    }
  }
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
    out.assign(text);
    return;
  }
  out.clear();
  size_t run = 0;  // plain text goes in whole
  for (; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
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
