#include "store/hex_text.h"

#include <algorithm>

namespace vel {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
}  // namespace

void AppendPercentToken(std::string& out, std::string_view text) {
  // A short token (a UID, a name part) is made in a buffer and goes in with
  // one append, not one for each escape.
  constexpr size_t kShort = 64;
  if (text.size() <= kShort) {
    char made[kShort * 3];
    size_t n = 0;
    for (char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b > 0x20 && b < 0x7F && b != '%') {
        made[n++] = c;
      } else {
        made[n++] = '%';
        made[n++] = kHex[b >> 4];
        made[n++] = kHex[b & 15];
      }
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

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool PercentUnescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t mark = std::min(text.find('%', at), text.size());
    out.append(text.substr(at, mark - at));  // the run up to the next escape at once
    if (mark == text.size()) break;
    if (mark + 2 >= text.size()) return false;
    const int hi = HexDigitValue(text[mark + 1]), lo = HexDigitValue(text[mark + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    at = mark + 3;
  }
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
  std::vector<std::string_view> tokens;
  tokens.reserve(8);  // every line of these files has fewer: one allocation a line
  for (size_t at = 0; at <= line.size();) {
    const size_t blank = std::min(line.find(' ', at), line.size());
    tokens.push_back(line.substr(at, blank - at));
    at = blank + 1;
  }
  return tokens;
}

}  // namespace vel
