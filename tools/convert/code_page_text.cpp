#include "code_page_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel::convert {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0xFFFD where the charset has none.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The closest ASCII letter of U+00C0 to U+017F, for those code page 437
// lacks (the letters it has never get here).
constexpr std::string_view kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Letters that stand for two: ligatures and the thorn.
std::string_view TwoLetterStandIn(char32_t cp) {
  switch (cp) {
    case 0x00DE: return "Th";
    case 0x00FE: return "th";
    case 0x0132: return "IJ";
    case 0x0133: return "ij";
    case 0x0152: return "OE";
    case 0x0153: return "oe";
    case 0x0149: return "'n";
    case 0x2026: return "...";
    case 0x20AC: return "EUR";
    case 0x2122: return "TM";
    default: return {};
  }
}

// A stand-in of one ASCII character, or 0.
char OneLetterStandIn(char32_t cp) {
  if (cp >= 0xC0 && cp <= 0xFF) return kLatin1Letters[cp - 0xC0];
  if (cp >= 0x100 && cp <= 0x17F) return kLatinExtendedA[cp - 0x100];
  switch (cp) {
    case 0x0218: return 'S';
    case 0x0219: return 's';
    case 0x021A: return 'T';
    case 0x021B: return 't';
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2039: case 0x203A: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return '-';
    case 0x02C6: return '^';
    case 0x02DC: return '~';
    default: break;
  }
  if (cp >= 0x2000 && cp <= 0x200A) return ' ';  // the typographic spaces
  return 0;
}

// A base letter followed by a combining accent, joined into one letter of
// U+00C0 to U+00FF where there is one; 0 otherwise.
char32_t Compose(char32_t base, char32_t mark) {
  struct Row {
    char32_t mark;
    std::string_view bases;
    std::u32string_view composed;
  };
  static constexpr std::array<Row, 7> kRows = {{
      {0x0300, "AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
      {0x0301, "AEIOUYaeiouy", U"ÁÉÍÓÚÝáéíóúý"},
      {0x0302, "AEIOUaeiou", U"ÂÊÎÔÛâêîôû"},
      {0x0303, "ANOano", U"ÃÑÕãñõ"},
      {0x0308, "AEIOUaeiouy", U"ÄËÏÖÜäëïöüÿ"},
      {0x030A, "Aa", U"Åå"},
      {0x0327, "Cc", U"Çç"},
  }};
  if (base > 0x7F) return 0;
  for (const Row& row : kRows) {
    if (row.mark != mark) continue;
    size_t at = row.bases.find(static_cast<char>(base));
    return at == std::string_view::npos ? 0 : row.composed[at];
  }
  return 0;
}

bool IsCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

// cp437::FromUnicode, remembered for the code points up to the last the
// code page draws (U+266B): a search of its table for every accented letter
// costs an import dearly. The parts of a file are read at once: two
// threads that ask for one code point store the same answer, atomically.
int CodePageByte(char32_t cp) {
  static std::array<std::atomic<int16_t>, 0x266C> known{};  // the byte + 2; 0 while not yet asked
  if (cp >= known.size()) return cp437::FromUnicode(cp);
  std::atomic<int16_t>& k = known[cp];
  int16_t v = k.load(std::memory_order_relaxed);
  if (v == 0) {
    v = static_cast<int16_t>(cp437::FromUnicode(cp) + 2);
    k.store(v, std::memory_order_relaxed);
  }
  return v - 2;
}

void AppendCodePoint(CodePageText& out, char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) {  // printable ASCII is the same in code page 437
    out.bytes += static_cast<char>(cp);
    return;
  }
  out.exact = out.exact && cp != '\t';
  if (cp == '\t') cp = ' ';
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
    out.bytes += ' ';  // a control character never reaches a record
    out.replaced = true;
    out.exact = false;
    return;
  }
  int byte = CodePageByte(cp);
  if (byte >= 0) {
    out.bytes += static_cast<char>(byte);
    // Some bytes stand for more than one character: only the one the byte
    // shows comes back.
    out.exact = out.exact && cp437::ToUnicode(static_cast<uint8_t>(byte)) == cp;
    return;
  }
  out.exact = false;
  if (std::string_view two = TwoLetterStandIn(cp); !two.empty()) {
    out.bytes += two;
    out.approximated = true;
  } else if (char one = OneLetterStandIn(cp)) {
    out.bytes += one;
    out.approximated = true;
  } else {
    out.bytes += '?';
    out.replaced = true;
  }
}

}  // namespace

CodePageText ToCodePage(std::string_view utf8) {
  CodePageText out;
  // Printable ASCII is the same in code page 437: most fields are just that.
  if (AllPrintableAscii(utf8)) {
    out.bytes = utf8;
    return out;
  }
  out.bytes.reserve(utf8.size());
  // With no combining accent (U+0300 to U+036F, whose first byte is 0xCC or
  // 0xCD) no letter need wait for one: each character goes in as it comes,
  // a run of printable ASCII whole (most accented names).
  if (utf8.find('\xCC') == std::string_view::npos && utf8.find('\xCD') == std::string_view::npos) {
    for (size_t at = 0; at < utf8.size();) {
      size_t end = at;
      while (end < utf8.size() && utf8[end] >= 0x20 && utf8[end] < 0x7F) ++end;
      out.bytes.append(utf8.data() + at, end - at);
      if ((at = end) == utf8.size()) break;
      const long cp = static_cast<unsigned char>(utf8[at]) < 0x80 ? static_cast<long>(utf8[at++]) : utf8::Next(utf8, at);
      out.exact = out.exact && cp >= 0;
      AppendCodePoint(out, cp < 0 ? 0xFFFD : static_cast<char32_t>(cp));
    }
    return out;
  }
  char32_t pending = 0;  // a letter that a combining accent may still join
  bool havePending = false;
  for (size_t at = 0; at < utf8.size();) {
    // A run of printable ASCII goes in whole, but for its last letter,
    // which a combining accent after it may still join.
    if (havePending) {
      size_t end = at;
      while (end < utf8.size() && utf8[end] >= 0x20 && utf8[end] < 0x7F) ++end;
      if (end - at >= 2) {
        AppendCodePoint(out, pending);
        out.bytes.append(utf8.data() + at, end - at - 1);
        pending = static_cast<unsigned char>(utf8[end - 1]);
        at = end;
        continue;
      }
    }
    // An ASCII byte is its own character and never a combining accent.
    const auto ascii = static_cast<unsigned char>(utf8[at]);
    long cp = ascii < 0x80 ? static_cast<long>(utf8[at++]) : utf8::Next(utf8, at);
    char32_t c = cp < 0 ? 0xFFFD : static_cast<char32_t>(cp);
    out.exact = out.exact && cp >= 0;
    if (ascii >= 0x80 && IsCombiningMark(c)) {
      out.exact = false;  // joined to its letter, or dropped
      if (havePending && Compose(pending, c) != 0) {
        pending = Compose(pending, c);
      } else {
        out.approximated = true;  // the accent is dropped, the letter kept
      }
      continue;
    }
    if (havePending) AppendCodePoint(out, pending);
    pending = c;
    havePending = true;
  }
  if (havePending) AppendCodePoint(out, pending);
  return out;
}

namespace {
// The UTF-8 of each byte, worked out once: an export converts every field.
struct Utf8OfByte {
  std::array<std::array<char, 4>, 256> octets{};
  std::array<unsigned char, 256> length{};
  std::array<bool, 256> itself{};  // the byte is its own UTF-8 (ASCII)
  Utf8OfByte() {
    for (int b = 0; b < 256; ++b) {
      std::string one;
      utf8::Append(one, cp437::ToUnicode(static_cast<uint8_t>(b)));
      std::copy(one.begin(), one.end(), octets[static_cast<size_t>(b)].begin());
      length[static_cast<size_t>(b)] = static_cast<unsigned char>(one.size());
      itself[static_cast<size_t>(b)] = one == std::string(1, static_cast<char>(b));
    }
  }
};
const Utf8OfByte& Utf8Table() {
  static const Utf8OfByte table;
  return table;
}
}  // namespace

// Eight at a time: no byte below 0x20 and none above 0x7E. A text of eight
// bytes or more ends with the eight that end it (some of them looked at
// twice), not byte by byte: most fields are short.
bool AllPrintableAscii(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  const auto printable = [&](size_t at) {
    uint64_t x = 0;
    std::memcpy(&x, text.data() + at, sizeof x);
    const uint64_t below = (x - kOnes * 0x20) & ~x & kHigh;
    const uint64_t above = ((x + kOnes * (127 - 0x7E)) | x) & kHigh;
    return (below | above) == 0;
  };
  if (text.size() < sizeof(uint64_t)) {
    for (char c : text)
      if (c < 0x20 || c >= 0x7F) return false;
    return true;
  }
  for (size_t at = 0; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t))
    if (!printable(at)) return false;
  return printable(text.size() - sizeof(uint64_t));
}

bool FromCodePageIs(std::string_view bytes, std::string_view utf8) {
  // Most fields are printable ASCII, the same bytes in both.
  if (bytes == utf8 && AllPrintableAscii(bytes)) return true;
  const Utf8OfByte& kUtf8 = Utf8Table();
  if (utf8.size() < bytes.size()) return false;  // a byte gives at least one octet
  size_t at = 0;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (kUtf8.itself[b]) {
      if (at == utf8.size() || utf8[at] != c) return false;
      ++at;
      continue;
    }
    const size_t n = kUtf8.length[b];
    if (utf8.size() - at < n) return false;
    for (size_t k = 0; k < n; ++k)
      if (utf8[at + k] != kUtf8.octets[b][k]) return false;
    at += n;
  }
  return at == utf8.size();
}

void AppendFromCodePage(std::string& out, std::string_view bytes) {
  // Most fields are printable ASCII, the same bytes in both: looked at
  // eight at a time and put in whole.
  if (AllPrintableAscii(bytes)) {
    out.append(bytes);
    return;
  }
  static const Utf8OfByte& kUtf8 = Utf8Table();  // looked up once: this runs for every field of an export
  // ASCII runs go in whole; a character of code page 437 takes its octets.
  size_t run = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (kUtf8.itself[b]) continue;
    out.append(bytes.data() + run, i - run);
    out.append(kUtf8.octets[b].data(), kUtf8.length[b]);
    run = i + 1;
  }
  out.append(bytes.data() + run, bytes.size() - run);
}

std::string FromCodePage(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendFromCodePage(out, bytes);
  return out;
}

namespace {
std::string FromWindows1252(std::string_view raw) {
  std::string out;
  for (unsigned char b : raw)
    utf8::Append(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
  return out;
}
}  // namespace

std::string AsUtf8(std::string_view raw) { return utf8::IsValid(raw) ? std::string(raw) : FromWindows1252(raw); }

std::string DecodeCharset(std::string_view raw, std::string_view charset) {
  std::string name;
  for (char c : charset)
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (name == "IBM437" || name == "CP437") return FromCodePage(raw);
  if (name == "ISO88591" || name == "LATIN1" || name == "WINDOWS1252" || name == "CP1252")
    return FromWindows1252(raw);
  return AsUtf8(raw);
}

}  // namespace vel::convert

namespace vel::convert {

std::string SearchFold(std::string_view utf8) {
  std::string out;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const long cp = utf8::Next(utf8, at);
    if (cp >= 0 && cp < 0x80) {
      out += lower(static_cast<char>(cp));
    } else if (cp >= 0 && IsCombiningMark(static_cast<char32_t>(cp))) {
      continue;  // "e" and a combining diaeresis are "e"
    } else if (std::string_view two = cp >= 0 ? TwoLetterStandIn(static_cast<char32_t>(cp)) : ""; !two.empty()) {
      for (char c : two) out += lower(c);
    } else if (char one = cp >= 0 ? OneLetterStandIn(static_cast<char32_t>(cp)) : 0) {
      out += lower(one);
    } else {
      out.append(utf8.substr(start, at - start));  // no plainer form: as it is
    }
  }
  return out;
}

}  // namespace vel::convert
