/*
 * Turns rows of code page 437 characters and attribute bytes into terminal text, trimming each
 * row's plain trailing blanks and writing a colour sequence only where the style changes.
 */
#include "platform/terminal/internal/normal_screen_colours.h"

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel {

namespace {
constexpr uint8_t kPlainAttribute = 0x07;  // light grey on black, the shell's own look

std::string Sgr(const CellStyle& st) {
  // The leading 0 clears the previous style, so attributes that are now off need no codes of their
  // own.
  std::string p = "\033[0";
  if (st.bold) p += ";1";
  if (st.dim) p += ";2";
  if (st.underline) p += ";4";
  if (st.blink) p += ";5";
  if (st.reverse) p += ";7";
  // Attribute 0x1C at sixteen colours has foreground 9 and background 4, giving 0;91;44.
  if (st.foreground >= 0)
    p += ";" + std::to_string(st.foreground < 8 ? 30 + st.foreground : 90 + st.foreground - 8);
  if (st.background >= 0) p += ";" + std::to_string(40 + (st.background & 7));
  return p + "m";
}

// The cells up to the last one that shows something.
size_t ShownLength(const NormalRow& r) {
  // The shorter length keeps both indexes in range.
  size_t n = std::min(r.chars.size(), r.attrs.size());
  while (n > 0 && r.chars[n - 1] == ' ' && static_cast<uint8_t>(r.attrs[n - 1]) == kPlainAttribute) --n;
  return n;
}
}  // namespace

std::string ColouredNormalText(const std::vector<NormalRow>& rows, ColourDepth depth, bool utf8) {
  std::string out;
  for (const NormalRow& r : rows) {
    const size_t n = ShownLength(r);
    bool styled = false;
    CellStyle current;
    for (size_t i = 0; i < n; ++i) {
      const CellStyle st = StyleOf(static_cast<uint8_t>(r.attrs[i]), depth);
      if (!styled || !(st == current)) out += Sgr(st);
      styled = true;
      current = st;
      // Sgr has no code for hidden, so a blank takes the character's place.
      const uint8_t ch = st.hidden ? ' ' : static_cast<uint8_t>(r.chars[i]);
      if (utf8)
        utf8::Append(out, cp437::ToUnicode(ch));
      else
        out += cp437::AsciiFallback(ch);
    }
    // Reset before the line end, so no background runs into the next line.
    if (styled) out += "\033[0m";
    out += "\n";
  }
  return out;
}

}  // namespace vel
