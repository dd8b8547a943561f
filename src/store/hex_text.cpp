#include "store/hex_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vel {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

// The value of each byte as a hex digit, -1 for a byte that is none: the
// extras file has two tokens of them on every line.
constexpr auto kHexValue = [] {
  std::array<signed char, 256> value{};
  value.fill(-1);
  for (int d = 0; d < 10; ++d) value[static_cast<size_t>('0' + d)] = static_cast<signed char>(d);
  for (int d = 0; d < 6; ++d) {
    value[static_cast<size_t>('A' + d)] = static_cast<signed char>(10 + d);
    value[static_cast<size_t>('a' + d)] = static_cast<signed char>(10 + d);
  }
  return value;
}();

// Each byte as a token holds it: itself, or %XX.
struct TokenByte {
  char text[3];
  unsigned char size;
};
constexpr auto kTokenForm = [] {
  std::array<TokenByte, 256> form{};
  for (size_t b = 0; b < 256; ++b) {
    if (b > 0x20 && b < 0x7F && b != '%') {
      form[b] = {{static_cast<char>(b), 0, 0}, 1};
    } else {
      form[b] = {{'%', kHex[b >> 4], kHex[b & 15]}, 3};
    }
  }
  return form;
}();
}  // namespace

void AppendPercentToken(std::string& out, std::string_view text) {
  // A short token (a UID, a name part) is made in a buffer and goes in with
  // one append, each byte in its form from the table (an extras file of
  // hundreds of contacts escapes thousands of blanks in their name parts).
  constexpr size_t kShort = 64;
  if (text.size() <= kShort) {
    char made[kShort * 3];
    size_t n = 0;
    for (char c : text) {
      const TokenByte& form = kTokenForm[static_cast<unsigned char>(c)];
      std::memcpy(made + n, form.text, 3);  // a plain byte's two after it are overwritten next
      n += form.size;
    }
    out.append(made, n);
    return;
  }
  size_t run = 0;  // the plain text since the last escape goes in at once
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b > 0x20 && b < 0x7F && b != '%') continue;
    out.append(text.substr(run, i - run));
    const char escape[] = {'%', kHex[b >> 4], kHex[b & 15]};
    out.append(escape, 3);
    run = i + 1;
  }
  out.append(text.substr(run));
}

std::string PercentToken(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendPercentToken(out, text);
  return out;
}

int HexDigitValue(char c) { return kHexValue[static_cast<unsigned char>(c)]; }

bool PercentUnescape(std::string_view text, std::string& out) {
  // Decoded into room of the text's size, which the result never exceeds,
  // then cut to what it holds: one allocation at most, no check of the room
  // for each byte.
  out.resize(text.size());
  // Up to the first escape in one copy (a UID has none at all).
  const size_t first = std::min(text.find('%'), text.size());
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first), out.begin());
  char* to = out.data() + first;
  for (size_t at = first; at < text.size(); ++at) {
    if (text[at] != '%') {
      *to++ = text[at];
      continue;
    }
    if (at + 2 >= text.size()) return false;
    const int hi = HexDigitValue(text[at + 1]), lo = HexDigitValue(text[at + 2]);
    if (hi < 0 || lo < 0) return false;
    *to++ = static_cast<char>(hi * 16 + lo);
    at += 2;
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return true;
}

void AppendHex64(std::string& out, uint64_t v) {
  char digits[16];
  for (int i = 15; i >= 0; --i, v >>= 4) digits[i] = kHex[v & 15];
  out.append(digits, 16);
}

std::string Hex64(uint64_t v) {
  std::string out;
  AppendHex64(out, v);
  return out;
}

bool ParseHex64(std::string_view text, uint64_t& v) {
  if (text.size() != 16) return false;
  v = 0;
  for (char c : text) {
    const int d = HexDigitValue(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint64_t>(d);
  }
  return true;
}

std::vector<std::string_view> BlankTokens(std::string_view line) {
  std::vector<std::string_view> tokens(SplitAtBlanks(line, nullptr, 0));
  SplitAtBlanks(line, tokens.data(), tokens.size());
  return tokens;
}

size_t SplitAtBlanks(std::string_view line, std::string_view* tokens, size_t most) {
  size_t count = 0;
  for (size_t at = 0; at <= line.size(); ++count) {
    const size_t blank = std::min(line.find(' ', at), line.size());
    if (count < most) tokens[count] = line.substr(at, blank - at);
    at = blank + 1;
  }
  return count;
}

}  // namespace vel
