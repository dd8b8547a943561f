// "The numeric value" of a text, read the way the program's original language
// read numbers (its VAL): blanks, tabs and line feeds anywhere are ignored; an
// optional sign, digits with an optional decimal point and an exponent (E or
// D, either case); or "&H" with hexadecimal and "&O" with octal digits.
// Reading stops at the first other character, and a text that begins with
// none of these reads as 0.
//
// Header-only: the command line, the main loop, the catalogue, the telephone
// formats and the list all read numbers this way.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <system_error>
#include <string>
#include <string_view>

namespace vel {

namespace numeric_detail {

inline bool Ignored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline int DigitValue(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  return v < radix ? v : -1;
}

// "&H" and "&O" numbers are integers: up to 16 bits they read as a signed
// 16-bit value (&HFFFF is -1), up to 32 bits as a signed 32-bit one.
inline double RadixValue(std::string_view digits, int radix) {
  uint64_t v = 0;
  for (char c : digits) {
    const int d = DigitValue(c, radix);
    if (d < 0) break;
    if (v < (uint64_t{1} << 40)) v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
  }
  if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
  if (v <= 0xFFFFFFFF) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<double>(v);
}

// mantissa: digits with at most one ".", integerDigits of them before it.
// from_chars, unlike strtod, reads "." whatever the locale says.
inline double Compose(const std::string& mantissa, size_t integerDigits, long exponent, bool negative) {
  const std::string text = mantissa + "e" + std::to_string(exponent);
  double v = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  (void)end;
  if (err == std::errc::result_out_of_range) {
    // Too large reads as the largest double rather than as an overflow; too
    // small as 0. The magnitude is the place of the first non-zero digit.
    long place = 0;
    size_t k = 0;
    while (k < mantissa.size() && (mantissa[k] == '0' || mantissa[k] == '.')) ++k;
    place = k < integerDigits ? static_cast<long>(integerDigits - k)
                              : -static_cast<long>(k - integerDigits - 1);
    v = place + exponent > 0 ? DBL_MAX : 0.0;
  }
  return negative ? -v : v;
}

}  // namespace numeric_detail

inline double NumericValue(std::string_view text) {
  using namespace numeric_detail;
  std::string s;
  for (char c : text)
    if (!Ignored(c)) s += c;
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return RadixValue(std::string_view(s).substr(2), 16);
    if (s[1] == 'O' || s[1] == 'o') return RadixValue(std::string_view(s).substr(2), 8);
    return 0;
  }
  // The longest prefix that is a number: sign, mantissa, exponent.
  size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::string mantissa;
  bool anyDigit = false;
  for (; i < s.size() && IsDigit(s[i]); ++i, anyDigit = true) mantissa += s[i];
  const size_t integerDigits = mantissa.size();
  if (i < s.size() && s[i] == '.') {
    mantissa += s[i++];
    for (; i < s.size() && IsDigit(s[i]); ++i, anyDigit = true) mantissa += s[i];
  }
  if (!anyDigit) return 0;
  long exponent = 0;  // an exponent without digits is left off
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    const bool expNegative = j < s.size() && s[j] == '-';
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    for (; j < s.size() && IsDigit(s[j]); ++j)
      if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
    if (expNegative) exponent = -exponent;
  }
  return numeric_detail::Compose(mantissa, integerDigits, exponent, negative);
}

// A value rounded to a whole number, halves to the even one (2.5 gives 2,
// 3.5 gives 4); never "-0".
inline double RoundHalfEven(double v) {
  const double down = std::floor(v);
  const double diff = v - down;
  double r = down;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0.0)) r = down + 1;
  return r + 0.0;
}

}  // namespace vel
