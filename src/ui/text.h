// Text helpers shared by every subsystem: fixed-width padding, trimming and
// the program's one upper-case rule. Header only, so that any subsystem can
// use them without depending on another.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

// The text followed by n blanks, cut to its first n characters: always
// exactly n characters (none for n <= 0).
inline std::string PadTo(std::string_view text, int n) {
  if (n <= 0) return {};
  std::string out(text.substr(0, static_cast<size_t>(n)));
  out.resize(static_cast<size_t>(n), ' ');
  return out;
}

// The text without its leading and trailing blanks (only 0x20 is a blank).
inline std::string TrimBoth(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The text without its trailing blanks: the value of a blank-padded field.
inline std::string TrimTrailing(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// The upper-case rule: a to z become A to Z, and the code page 437 letters
// ä ö ü é ñ å ç (132 148 129 130 164 134 135) become Ä Ö Ü É Ñ Å Ç
// (142 153 154 144 165 143 128). Nothing else changes. The key list sort
// folds a to z only and does not use this.
inline uint8_t UpperCaseChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  switch (c) {
    case 132: return 142;
    case 148: return 153;
    case 129: return 154;
    case 130: return 144;
    case 164: return 165;
    case 134: return 143;
    case 135: return 128;
    default: return c;
  }
}

inline std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCaseChar(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace vel
