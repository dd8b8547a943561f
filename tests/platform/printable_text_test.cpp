// Text from outside shown in a message: nothing in it reaches the terminal
// as a command.
#include <gtest/gtest.h>

#include "platform/core/printable_text.h"

namespace vel {
namespace {

TEST(PrintableText, ControlBytesAndBrokenUtf8BecomeVisibleEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, 42 ~", "plain text, 42 ~"},
      {"J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x93\x9E", "J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x93\x9E"},  // valid UTF-8
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},                  // a new window title
      {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},                        // clear the screen
      {"\x1b[6n", "\\x1b[6n"},                                     // a status request answered into the shell
      {"\x1b]52;c;b3duZWQ=\x1b\\", "\\x1b]52;c;b3duZWQ=\\x1b\\\\"},  // the clipboard (OSC 52)
      {"\xC2\x9B" "2J", "\\xc2\\x9b2J"},                           // a C1 CSI written as UTF-8
      {"\x9b" "2J", "\\x9b2J"},                                    // a C1 CSI as one byte
      {"a\nb\rc\td\x7f" "e", "a\\x0ab\\x0dc\\x09d\\x7fe"},          // a line of its own, a tab, DEL
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\xC3", "\\xc3"},                                           // a sequence cut short
      {"\xC0\xAF", "\\xc0\\xaf"},                                  // an overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                         // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                // beyond U+10FFFF
      {"C:\\x1b", "C:\\\\x1b"},                                    // text that looks like an escape
  };
  for (const auto& [raw, shown] : cases) EXPECT_EQ(PrintableText(raw), shown) << shown;
}

}  // namespace
}  // namespace vel
