#include "platform/terminal/internal/normal_screen_colours.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

NormalRow Row(const std::string& chars, const std::string& attrs) { return NormalRow{chars, attrs}; }

TEST(ColouredNormalText, EachRunOfCellsInItsColours) {
  // "ab" light grey on black, "7" bright white on black, a blank in grey
  // (dropped at the end of the row), then an empty row.
  const std::vector<NormalRow> rows = {Row("ab7 ", "\x07\x07\x0f\x07"), Row("", "")};
  EXPECT_EQ(ColouredNormalText(rows, ColourDepth::Sixteen, true),
            "\033[0;37;40mab\033[0;97;40m7\033[0m\n\n");
  // eight colours: bright is bold
  EXPECT_EQ(ColouredNormalText(rows, ColourDepth::Eight, true), "\033[0;37;40mab\033[0;1;37;40m7\033[0m\n\n");
  // no colours: the monochrome adapter's attributes
  EXPECT_EQ(ColouredNormalText(rows, ColourDepth::None, true), "\033[0mab\033[0;1m7\033[0m\n\n");
}

TEST(ColouredNormalText, CodePageCharactersAndAttributes) {
  // 205 and 254 as their glyphs, or the ASCII stand-ins; yellow on blue,
  // blinking; a blank in colour is kept at the end.
  const std::vector<NormalRow> rows = {Row("\xcd\xfe ", "\x9e\x9e\x10")};
  EXPECT_EQ(ColouredNormalText(rows, ColourDepth::Sixteen, true),
            "\033[0;5;93;44m\xe2\x95\x90\xe2\x96\xa0\033[0;30;44m \033[0m\n");
  const std::string ascii = ColouredNormalText(rows, ColourDepth::Sixteen, false);
  EXPECT_EQ(ascii.find('\xe2'), std::string::npos) << ascii;
}

TEST(PlainNormalText, TheCharactersAloneWithoutTrailingBlanks) {
  EXPECT_EQ(PlainNormalText({Row("  ab  ", "\x07\x07\x0f\x0f\x07\x1f"), Row("", "")}), "  ab\n\n");
}

}  // namespace
}  // namespace vel
