#include "platform/printable_text.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(PrintableText, ControlBytesAreEscapedAndCharactersKept) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"plain path", "/home/u/VELLAMOR.KEY", "/home/u/VELLAMOR.KEY"},
      {"escape sequence", "a\x1b[2Jb", "a\\x1B[2Jb"},
      {"bell, tab, new line, DEL", "\a\t\n\x7f", "\\x07\\x09\\x0A\\x7F"},
      {"UTF-8 letters stay", "M\xc3\xbcller \xc5\x81ukasz \xe2\x82\xac", "M\xc3\xbcller \xc5\x81ukasz \xe2\x82\xac"},
      {"C1 CSI as UTF-8", "\xc2\x9b" "2J", "\\xC2\\x9B2J"},
      {"a lone C1 byte", "\x9b" "2J", "\\x9B2J"},
      {"a cut UTF-8 character", "ab\xc3", "ab\\xC3"},
      {"an over-long form of /", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"no-break space is printable", "\xc2\xa0", "\xc2\xa0"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace vel
