#include "platform/core/printable_text.h"

namespace vel {

namespace {

// The length of the valid UTF-8 sequence of a printable character at the
// start of text (one that is not a C1 control); 0 when there is none.
size_t PrintableSequence(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned long point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    point = point << 6 | (byte(i) & 0x3Fu);
  }
  static constexpr unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = point < kLeast[length];
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  const bool c1Control = point <= 0x9F;
  if (overlong || surrogate || c1Control || point > 0x10FFFF) return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char b) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0x0Fu];
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    if (b == '\\') {
      out += "\\\\";
      ++at;
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++at;
    } else if (const size_t n = b >= 0x80 ? PrintableSequence(text.substr(at)) : 0; n > 0) {
      out.append(text.substr(at, n));
      at += n;
    } else {
      AppendEscaped(out, b);
      ++at;
    }
  }
  return out;
}

}  // namespace vel
