// How attribute bytes and characters of the text screen look on a terminal.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/core/cp437.h"
#include "platform/terminal/internal/terminal_colours.h"

namespace vel {
namespace {

TEST(TerminalColours, AdapterColoursMapOntoTheTerminalPalette) {
  // adapter: black blue green cyan red magenta brown grey, then the bright ones
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int a = 0; a < 16; ++a) EXPECT_EQ(TerminalColourOf(a), expected[a]) << "adapter colour " << a;
}

TEST(TerminalColours, StyleOfAnAttributeByte) {
  auto Colour = [](int fg, int bg, bool bold = false, bool blink = false) {
    CellStyle s;
    s.foreground = fg;
    s.background = bg;
    s.bold = bold;
    s.blink = blink;
    return s;
  };
  auto Mono = [](bool reverse, bool underline, bool bold, bool dim, bool hidden, bool blink = false) {
    CellStyle s;
    s.reverse = reverse;
    s.underline = underline;
    s.bold = bold;
    s.dim = dim;
    s.hidden = hidden;
    s.blink = blink;
    return s;
  };
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    CellStyle expected;
  } cases[] = {
      {0x1E, ColourDepth::Sixteen, Colour(11, 4)},               // yellow on blue
      {0x1E, ColourDepth::Eight, Colour(3, 4, true)},            // brown, bold
      {0x08, ColourDepth::Sixteen, Colour(8, 0)},                // the shadow: dark grey
      {0x08, ColourDepth::Eight, Colour(0, 0, true)},            // bold black
      {0x9F, ColourDepth::Sixteen, Colour(15, 4, false, true)},  // blinking white on blue
      {0x4F, ColourDepth::Sixteen, Colour(15, 1)},               // white on red
      {0x07, ColourDepth::None, Mono(false, false, false, false, false)},
      {0x0F, ColourDepth::None, Mono(false, false, true, false, false)},
      {0x70, ColourDepth::None, Mono(true, false, false, false, false)},
      {0x01, ColourDepth::None, Mono(false, true, false, false, false)},
      {0x00, ColourDepth::None, Mono(false, false, false, false, true)},
      {0x08, ColourDepth::None, Mono(false, false, false, true, false)},
      {0xF0, ColourDepth::None, Mono(true, false, false, false, false, true)},
  };
  for (const Case& c : cases) {
    const CellStyle got = StyleOf(c.attribute, c.depth);
    EXPECT_EQ(got, c.expected) << "attribute " << int(c.attribute) << " at depth " << int(c.depth)
                               << ": fg " << got.foreground << " bg " << got.background << " bold "
                               << got.bold << " reverse " << got.reverse << " dim " << got.dim;
  }
}

// A glyph the terminal draws two cells wide, or none, would shift the rest of
// its row.
TEST(TerminalGlyphs, EveryCodePageCharacterTakesOneCell) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = cp437::ToUnicode(static_cast<uint8_t>(b));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "byte " << b << " U+" << std::hex << int(cp);
    EXPECT_NE(cp437::AsciiFallback(static_cast<uint8_t>(b)), '\0');
    const char fallback = cp437::AsciiFallback(static_cast<uint8_t>(b));
    EXPECT_TRUE(fallback >= 32 && fallback < 127) << "byte " << b << " falls back to a control character";
  }
}

}  // namespace
}  // namespace vel
