#include "platform/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace vel {

namespace {
void AppendEscaped(std::string& out, uint8_t b) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", b);
  out += hex;
}

// The length of the UTF-8 character of a printable code point at the start
// of s, or 0 when it is none (invalid, over-long, a surrogate, a C1 control).
size_t PrintableUtf8Length(std::string_view s) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  size_t n = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) n = 2, cp = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 <= 0xEF) n = 3, cp = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 <= 0xF4) n = 4, cp = b0 & 0x07;
  else return 0;
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0xA0) return 0;
  return n;
}
}  // namespace

std::string PrintableText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
    } else if (const size_t n = b >= 0x80 ? PrintableUtf8Length(bytes.substr(i)) : 0; n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      AppendEscaped(out, b);
      ++i;
    }
  }
  return out;
}

}  // namespace vel
