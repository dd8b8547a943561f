/*
 * Decodes and encodes UTF-8 a character at a time, keeping no state between calls. Next makes
 * every validity check, and NextOrReplacement and IsValid rely on its verdict. A failed decode
 * moves on by a single byte, so a loop over damaged text still ends and picks up at the next good
 * character.
 */
#include "platform/core/utf8.h"

#include <cstdint>
#include <cstring>

namespace vel::utf8 {

long Next(std::string_view s, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  const int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  // The lead byte itself counts among the bytes left: with extra 2 and 2 bytes left, 2 <= 2 holds
  // and the sequence is cut short.
  if (extra < 0 || s.size() - at <= static_cast<size_t>(extra)) {
    ++at;
    return -1;
  }
  // Keeps the lead's payload bits: extra 2 gives the mask 0x0F, the low four bits of 1110xxxx.
  long cp = lead & (0x3F >> extra);
  for (size_t k = 1; k <= static_cast<size_t>(extra); ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) {
      ++at;
      return -1;
    }
    cp = (cp << 6) | (byte(at + k) & 0x3F);
  }
  // Indexed by extra. The bytes C0 80 decode to 0, below 0x80, and are refused as overlong.
  static constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++at;
    return -1;
  }
  at += static_cast<size_t>(extra) + 1;
  return cp;
}

char32_t NextOrReplacement(std::string_view text, size_t& at) {
  const long cp = Next(text, at);
  return cp < 0 ? kReplacement : static_cast<char32_t>(cp);
}

bool IsValid(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  for (size_t at = 0; at < text.size();) {
    uint64_t eight = 0;
    if (text.size() - at >= sizeof eight) {
      // memcpy because the text may lie at any alignment; byte order is no matter, as the mask is
      // the same for each byte.
      std::memcpy(&eight, text.data() + at, sizeof eight);
      if ((eight & kHighBits) == 0) {
        at += sizeof eight;  // eight ASCII bytes, most of any text, at once
        continue;
      }
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (Next(text, at) < 0) {
      return false;
    }
  }
  return true;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
    const char b[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(b, 2);
  } else if (cp < 0x10000) {
    const char b[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                      static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(b, 3);
  } else {
    const char b[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                      static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(b, 4);
  }
}

}  // namespace vel::utf8
