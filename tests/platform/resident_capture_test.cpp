// The user's screen under a pop-up: a pane as `capture-pane -p -e` prints it,
// drawn into the text screen.
#include "platform/resident/resident_capture.h"

#include <gtest/gtest.h>

namespace vel::resident {
namespace {

// Captured pane text is drawn into a fresh text screen, and each test reads the cells back to see
// what became of the characters, the colour sequences and the line ends. Drawn makes the screen,
// hands it to DrawCapturedPane with an optional offset and returns it, so no test sees cells left
// by another. The offset counts rows and columns to skip, while RowText, CharAt and AttrAt count
// from 1: with rows = 2 the first captured line is read as row 3.
TextScreen Drawn(std::string_view captured, int rows = 0, int columns = 0) {
  TextScreen s;
  DrawCapturedPane(captured, s, rows, columns);
  return s;
}

TEST(CapturedPane, CharactersBecomeTheirCodePage437Bytes) {
  // Each captured line tries one kind of character and lands on a row of its own, so a wrong width
  // in one line cannot shift the next. The letters after the hex escapes are not hex digits, or
  // the escape would swallow them.
  const TextScreen s = Drawn("ab ═╒│é\n€x\n字y\ne\xCC\x81z\n\xFFq");
  EXPECT_EQ(s.RowText(1).substr(0, 7), "ab \xCD\xD5\xB3\x82");
  EXPECT_EQ(s.AttrAt(1, 1), 0x07) << "the terminal's default colours: light grey on black";
  EXPECT_EQ(s.RowText(2).substr(0, 2), std::string(1, char(kNoGlyph)) + "x") << "no glyph in code page 437";
  EXPECT_EQ(s.RowText(3).substr(0, 3), std::string(1, char(kNoGlyph)) + " y") << "a wide character takes two cells";
  EXPECT_EQ(s.RowText(4).substr(0, 2), "ez") << "a combining mark takes none";
  EXPECT_EQ(s.RowText(5).substr(0, 2), std::string(1, char(kNoGlyph)) + "q") << "a malformed byte";
  EXPECT_EQ(s.RowText(6), std::string(80, ' ')) << "the rest is left as it was";
}

// What is not UTF-8 draws no character it might seem to spell (an overlong
// "/" is no "/"): each byte that begins no character is one cell without a
// glyph, and the pane goes on with what follows.
TEST(CapturedPane, BytesThatAreNotUtf8AreCellsWithoutAGlyph) {
  // A sequence that fails is not replaced as a whole: its bytes each give one such cell, so the
  // three bytes of the surrogate give three cells before the q.
  const std::string none(1, char(kNoGlyph));
  const struct {
    const char* what;
    std::string bytes, drawn;
  } cases[] = {
      {"an overlong \"/\"", "\xC0\xAFq", none + none + "q"},
      {"a surrogate", "\xED\xA0\x80q", none + none + none + "q"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80q", none + none + none + none + "q"},
      {"cut short by a letter", "\xE2\x82q", none + none + "q"},
      {"cut short by the line's end", "ab\xE2\x82", "ab" + none + none + " "},
  };
  for (const auto& c : cases) {
    // The second line shows that a sequence cut short does not swallow the line feed after it.
    const TextScreen s = Drawn(c.bytes + "\nnext");
    EXPECT_EQ(s.RowText(1).substr(0, c.drawn.size()), c.drawn) << c.what;
    EXPECT_EQ(s.RowText(2).substr(0, 4), "next") << c.what;
  }
}

TEST(CapturedPane, ColoursBecomeAdapterColours) {
  const struct {
    const char* what;
    std::string sgr;
    // The low four bits are the foreground and the high four the background, in the adapter's
    // order, where blue is 1 and red is 4. SGR counts red as 1 and blue as 4, so 31 gives 0x04,
    // and 44 over the default foreground gives 0x17.
    uint8_t attr;
  } cases[] = {
      {"red on the default", "\x1b[31m", 0x04},
      {"blue background", "\x1b[44m", 0x17},
      {"bold green: bright", "\x1b[1;32m", 0x0A},
      {"bright red", "\x1b[91m", 0x0C},
      {"bright background: the adapter has only eight", "\x1b[103m", 0x67},
      {"yellow: brown on the adapter", "\x1b[33m", 0x06},
      {"reverse", "\x1b[7m", 0x70},
      {"blink", "\x1b[5m", 0x87},
      {"256 colours: 9 is bright red", "\x1b[38;5;9m", 0x0C},
      {"256 colours: the cube's yellow", "\x1b[38;5;226m", 0x0E},
      {"256 colours: 4 is blue", "\x1b[38;5;4m", 0x01},
      {"a dark grey of the ramp", "\x1b[38;5;240m", 0x08},
      {"24-bit", "\x1b[38;2;0;0;170m\x1b[48;2;170;0;0m", 0x41},
      {"colon separators", "\x1b[38:5:2m", 0x02},
      {"reset", "\x1b[31;44m\x1b[0m", 0x07},
      {"default colours again", "\x1b[31;44m\x1b[39;49m", 0x07},
      {"a hyperlink is skipped", "\x1b]8;;http://x\x1b\\\x1b[32m", 0x02},
  };
  for (const auto& c : cases) {
    const TextScreen s = Drawn(c.sgr + "X");
    // The X in the first cell shows that the sequence before it took no cell.
    EXPECT_EQ(s.CharAt(1, 1), 'X') << c.what;
    EXPECT_EQ(s.AttrAt(1, 1), c.attr) << c.what;
  }
}

TEST(CapturedPane, ColoursCarryOverLineEndsAsTmuxPrintsThem) {
  // The red is set once, before the a, and must still hold for the c on the next row. The reset
  // comes after the d, so the e in column 3 is the first plain cell.
  const TextScreen s = Drawn("\x1b[31mab\ncd\x1b[0me");
  EXPECT_EQ(s.AttrAt(2, 1), 0x04);
  EXPECT_EQ(s.AttrAt(2, 3), 0x07);
}

TEST(CapturedPane, PlacedAtAnOffsetAndClippedToTheScreen) {
  std::string wide(100, 'w');
  // Two rows and five columns are skipped, so 80 - 5 = 75 of the 100 letters fit on row 3. The
  // other 25 are cut and do not wrap: row 4 holds the second captured line.
  const TextScreen s = Drawn(wide + "\nline2", 2, 5);
  EXPECT_EQ(s.RowText(1), std::string(80, ' '));
  EXPECT_EQ(s.RowText(3), std::string(5, ' ') + std::string(75, 'w'));
  EXPECT_EQ(s.RowText(4).substr(0, 10), "     line2");
  std::string tall;
  for (int i = 0; i < 40; ++i) tall += "r\n";
  const TextScreen t = Drawn(tall);
  EXPECT_EQ(t.CharAt(25, 1), 'r') << "rows past the 25th are dropped";
}

}  // namespace
}  // namespace vel::resident
