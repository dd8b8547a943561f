/*
 * Checks the padding, trimming and upper-casing helpers against small tables of cases, and the
 * upper-casing of single characters against all 256 codes.
 */
#include <gtest/gtest.h>

#include <map>

#include "ui/text.h"

namespace vel {
namespace {

TEST(PadTo, AlwaysGivesExactlyNCharacters) {
  struct Case { std::string text; int n; std::string want; };
  for (const Case& c : std::vector<Case>{
           {"Bob", 5, "Bob  "}, {"Roberta", 5, "Rober"}, {"", 3, "   "}, {"abc", 3, "abc"},
           {"abc", 0, ""}, {"abc", -2, ""}, {"  x", 2, "  "}}) {
    EXPECT_EQ(PadTo(c.text, c.n), c.want) << '"' << c.text << "\" " << c.n;
  }
}

TEST(TrimBoth, RemovesOnlyLeadingAndTrailingBlanks) {
  struct Case { std::string text, both, trailing; };
  // Only the space counts as a blank here, so a tab or a NUL stays. The NUL case gives its length
  // because a plain literal would end at the NUL and drop the blank after it.
  for (const Case& c : std::vector<Case>{
           {"  Ann Lee  ", "Ann Lee", "  Ann Lee"}, {"", "", ""}, {"     ", "", ""},
           {"x", "x", "x"}, {"\tx ", "\tx", "\tx"}, {std::string("a\0 ", 3), std::string("a\0", 2), std::string("a\0", 2)}}) {
    EXPECT_EQ(TrimBoth(c.text), c.both) << '"' << c.text << '"';
    EXPECT_EQ(TrimTrailing(c.text), c.trailing) << '"' << c.text << '"';
  }
}

TEST(UpperCase, ChangesAToZAndSevenCodePageLettersOnly) {
  const std::map<int, int> special = {{132, 142}, {148, 153}, {129, 154}, {130, 144},
                                      {164, 165}, {134, 143}, {135, 128}};
  // The counter is an int since a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int c = 0; c < 256; ++c) {
    int want = c;
    if (c >= 'a' && c <= 'z') want = c - 32;
    if (auto it = special.find(c); it != special.end()) want = it->second;
    EXPECT_EQ(UpperCaseChar(static_cast<uint8_t>(c)), want) << "code " << c;
  }
  // 0x84 is 132 and 0x8E is 142, a pair from the map.
  EXPECT_EQ(UpperCase("/fileid=7 \x84"), "/FILEID=7 \x8E");
}

}  // namespace
}  // namespace vel
