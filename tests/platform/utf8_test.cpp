// The one UTF-8 decoder and encoder: what it takes, what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/utf8.h"

namespace vel::utf8 {
namespace {

TEST(Utf8, NextTakesShortestFormsOnlyAndRefusesTheRestByteByByte) {
  struct Case {
    std::string bytes;
    long first;    // -1: refused
    size_t after;  // where the next character is looked for
  };
  const Case cases[] = {
      {"A", 'A', 1},
      {std::string(1, '\0'), 0, 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},              // the smallest of each length
      {"\xC3\xA9", 0xE9, 2},
      {"\xDF\xBF", 0x7FF, 2},             // the largest of two bytes
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},        // just below the surrogates
      {"\xEE\x80\x80", 0xE000, 3},        // just above them
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},  // the last code point
      {"\xC0\xAF", -1, 1},                // an overlong "/"
      {"\xC1\xBF", -1, 1},                // an overlong U+007F
      {"\xE0\x80\xAF", -1, 1},            // overlong in three bytes
      {"\xE0\x9F\xBF", -1, 1},            // U+07FF in three bytes
      {"\xF0\x80\x80\xAF", -1, 1},        // overlong in four bytes
      {"\xF0\x8F\xBF\xBF", -1, 1},        // U+FFFF in four bytes
      {"\xED\xA0\x80", -1, 1},            // the first surrogate
      {"\xED\xBF\xBF", -1, 1},            // the last surrogate
      {"\xF4\x90\x80\x80", -1, 1},        // beyond U+10FFFF
      {"\xF5\x80\x80\x80", -1, 1},        // a lead byte that never begins a character
      {"\xF8\x88\x80\x80\x80", -1, 1},    // five bytes
      {"\xFF", -1, 1},
      {"\x80", -1, 1},                    // a continuation byte alone
      {"\xBF\x80", -1, 1},
      {"\xC3", -1, 1},                    // cut short by the end
      {"\xE2\x82", -1, 1},
      {"\xF0\x9F\x98", -1, 1},
      {"\xC3(", -1, 1},                   // cut short by another character
      {"\xE2\x82(", -1, 1},
  };
  for (const Case& c : cases) {
    size_t at = 0;
    EXPECT_EQ(Next(c.bytes, at), c.first) << testing::PrintToString(c.bytes);
    EXPECT_EQ(at, c.after) << testing::PrintToString(c.bytes);
    at = 0;
    EXPECT_EQ(static_cast<long>(NextOrReplacement(c.bytes, at)), c.first < 0 ? long{kReplacement} : c.first);
    EXPECT_EQ(IsValid(c.bytes), c.first >= 0 && c.after == c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, ReadingWholeTextGoesOnPastWhatIsRefused) {
  const std::string text = "a\xC0\xAF" "b\xE2\x82\xAC\xED\xA0\x80";
  std::u32string read;
  for (size_t at = 0; at < text.size();) read += NextOrReplacement(text, at);
  EXPECT_TRUE(read == U"a\uFFFD\uFFFDb\u20AC\uFFFD\uFFFD\uFFFD");
  EXPECT_TRUE(IsValid(""));
  EXPECT_TRUE(IsValid("J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x93\x9E"));
  EXPECT_FALSE(IsValid("J\xC3\xBCrgen \xE2\x82"));
  // Long ASCII runs are checked eight bytes at a time: a fault after one,
  // inside one or in the short tail is still found.
  const std::string ascii = "0123456789abcdefghij";
  for (size_t at = 0; at <= ascii.size(); ++at) {
    for (const char* bad : {"\xC0\xAF", "\x80", "\xE2\x82"}) {
      const std::string text = ascii.substr(0, at) + bad + ascii.substr(at);
      EXPECT_FALSE(IsValid(text)) << testing::PrintToString(text);
    }
    EXPECT_TRUE(IsValid(ascii.substr(0, at) + "\xE2\x82\xAC" + ascii.substr(at)));
  }
}

TEST(Utf8, AppendWritesEveryCharacterBackAsNextReadsIt) {
  for (char32_t cp : {0x0u, 0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string out;
    Append(out, cp);
    size_t at = 0;
    EXPECT_EQ(Next(out, at), static_cast<long>(cp)) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(at, out.size()) << std::hex << static_cast<unsigned>(cp);
  }
  for (char32_t notCharacter : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
    std::string out;
    Append(out, notCharacter);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(notCharacter);
  }
}

}  // namespace
}  // namespace vel::utf8
