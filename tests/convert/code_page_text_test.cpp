// Text between UTF-8 files and code page 437 records, both ways.
#include <gtest/gtest.h>

#include "code_page_text.h"

namespace vel::convert {
namespace {

TEST(CodePageText, EveryByteComesBackFromItsUtf8Form) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const CodePageText back = ToCodePage(FromCodePage(byte));
    EXPECT_EQ(back.bytes, byte) << "byte " << b << " as " << FromCodePage(byte);
    EXPECT_FALSE(back.approximated || back.replaced) << "byte " << b;
    EXPECT_TRUE(back.exact) << "byte " << b;
  }
}

// The eight-at-a-time test of printable ASCII, and the comparison that
// trusts it, for every byte in every place of texts shorter than a word to
// longer than two.
TEST(CodePageText, PrintableAsciiIsFoundForEveryByteInEveryPlace) {
  EXPECT_TRUE(AllPrintableAscii(""));
  for (int b = 0; b < 256; ++b) {
    const bool printable = b >= 0x20 && b <= 0x7E;
    for (size_t size : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{19}}) {
      for (size_t at = 0; at < size; ++at) {
        std::string text(size, 'a');
        text[at] = static_cast<char>(b);
        EXPECT_EQ(AllPrintableAscii(text), printable) << "byte " << b << " at " << at << " of " << size;
        EXPECT_TRUE(FromCodePageIs(text, FromCodePage(text))) << "byte " << b << " at " << at;
        EXPECT_EQ(FromCodePageIs(text, text), FromCodePage(text) == text) << "byte " << b << " at " << at;
      }
    }
  }
}

TEST(CodePageText, NulBytesOfNeverWrittenRecordsAreBlanks) {
  EXPECT_EQ(FromCodePage(std::string("A\0B", 3)), "A B");
}

TEST(CodePageText, Utf8ToCodePageTable) {
  struct Case {
    const char* utf8;
    std::string bytes;
    bool approximated, replaced;
    bool exact = false;  // every character its own byte: the text comes back
  };
  const Case cases[] = {
      {"Smith", "Smith", false, false, true},
      {"Müller Ñandú Çé", "M\x81ller \xA5" "and\xA3 \x80\x82", false, false, true},  // letters 437 has
      {"Łukasz Dvořák", "Lukasz Dvor\xA0k", true, false},  // Ł ř lack a form, á has one
      {"Œuvre Þór", "OEuvre Th\xA2r", true, false},
      {"e\xCC\x81te\xCC\x81", "\x82t\x82", false, false},  // accents written apart are joined
      {"Cafe\xCC\x81 Rene\xCC\x81" "e", "Caf\x82 Ren\x82" "e", false, false},  // after a run of plain letters
      {"q\xCC\x81", "q", true, false},                      // an accent with no joined form is dropped
      {"\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x93 5\xE2\x82\xAC", "\"Hi\" - 5EUR", true, false},
      {"a\tb", "a b", false, false},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??", false, true},  // no stand-in at all
      {"a\x01z", "a z", false, true},                    // a control character never reaches a record
      {"\xC3", "?", false, true},                        // not UTF-8
      {"a\xC0\xAFz", "a??z", false, true},                // an overlong "/" is no "/"
      {"\xED\xA0\x80", "???", false, true},              // nor is a surrogate a character
  };
  for (const Case& c : cases) {
    const CodePageText t = ToCodePage(c.utf8);
    EXPECT_EQ(t.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(t.approximated, c.approximated) << c.utf8;
    EXPECT_EQ(t.replaced, c.replaced) << c.utf8;
    EXPECT_EQ(t.exact, c.exact) << c.utf8;
  }
}

TEST(CodePageText, FilesThatAreNotUtf8AreReadAsWindows1252) {
  EXPECT_EQ(AsUtf8("M\xFCller \x80"), "Müller €");
  EXPECT_EQ(AsUtf8("Müller"), "Müller");  // valid UTF-8 stays
  EXPECT_EQ(DecodeCharset("M\xFCller", "iso-8859-1"), "Müller");
  EXPECT_EQ(DecodeCharset("M\x81ller", "IBM437"), "Müller");
  EXPECT_EQ(DecodeCharset("Müller", "UTF-8"), "Müller");
}

}  // namespace
}  // namespace vel::convert
