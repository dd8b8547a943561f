#include "platform/core/printable_text.h"

#include "platform/core/utf8.h"

namespace vel {

namespace {

// The length of the valid UTF-8 sequence of a printable character at at
// (one that is not a C1 control); 0 when there is none.
size_t PrintableSequence(std::string_view text, size_t at) {
  const size_t start = at;
  const long point = utf8::Next(text, at);
  return point > 0x9F ? at - start : 0;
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
    } else if (const size_t n = b >= 0x80 ? PrintableSequence(text, at) : 0; n > 0) {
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
