#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/hex_text.h"

namespace vel {
namespace {

// The line files' lines: one blank between tokens, so an empty token stands
// where two blanks meet or a line starts or ends with one (the readers
// reject such a line by its token count).
TEST(BlankTokens, SplitsAtEveryBlankKeepingEmptyTokens) {
  struct Case { std::string line; std::vector<std::string> want; };
  for (const Case& c : std::vector<Case>{
           {"card u f 00 11", {"card", "u", "f", "00", "11"}},
           {"folder", {"folder"}},
           {"", {""}},
           {" ", {"", ""}},
           {"a  b", {"a", "", "b"}},
           {"a b ", {"a", "b", ""}},
           {"a\tb%20c", {"a\tb%20c"}},
           {"1 2 3 4 5 6 7 8 9 10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}}) {
    const std::vector<std::string_view> got = BlankTokens(c.line);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.want) << '"' << c.line << '"';
  }
}

TEST(PercentText, TokensAndNumbersComeBackAsWritten) {
  for (const std::string& text : std::vector<std::string>{"", "Müller, Jürgen", "100% sure", std::string("a\0b\n", 4), "~!"}) {
    std::string back;
    const std::string token = PercentToken(text);
    EXPECT_EQ(BlankTokens(token).size(), 1u) << token;
    ASSERT_TRUE(PercentUnescape(token, back)) << token;
    EXPECT_EQ(back, text);
  }
  std::string out;
  for (const char* broken : {"%", "%4", "ab%G0", "%%"}) EXPECT_FALSE(PercentUnescape(broken, out)) << broken;
  uint64_t v = 0;
  ASSERT_TRUE(ParseHex64(Hex64(0xFEDCBA9876543210u), v));
  EXPECT_EQ(v, 0xFEDCBA9876543210u);
  EXPECT_TRUE(ParseHex64("fedcba9876543210", v));
  EXPECT_EQ(v, 0xFEDCBA9876543210u);
  EXPECT_FALSE(ParseHex64("FEDCBA987654321", v));
  EXPECT_FALSE(ParseHex64("FEDCBA987654321G", v));
}

}  // namespace
}  // namespace vel
