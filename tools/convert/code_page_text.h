// Text between the interchange files (UTF-8) and the data files (code page
// 437, one byte a character). Every letter code page 437 has is kept as its
// byte; a letter it lacks becomes its closest ASCII letters ("Ł" is "L",
// "Œ" is "OE"), and anything with no such stand-in becomes "?". The caller
// reports both.
#pragma once
#include <string>
#include <string_view>

namespace vel::convert {

struct CodePageText {
  std::string bytes;         // code page 437
  bool approximated = false;  // some character became its closest ASCII letters
  bool replaced = false;      // some character had no stand-in: "?"
  // Every character became the byte that stands for it, and nothing else:
  // FromCodePage gives the text back as it was.
  bool exact = true;
};

// UTF-8 to code page 437. Letters written as a base letter and a combining
// accent (as some systems store them) are joined first. Blanks and tabs stay
// blanks; line breaks and other control characters count as replaced.
CodePageText ToCodePage(std::string_view utf8);

// Whether every byte is printable ASCII (0x20 to 0x7E): the same text in
// UTF-8 and in code page 437.
bool AllPrintableAscii(std::string_view text);

// Code page 437 to UTF-8. A 0x00 byte (a record read past the end of its
// file) is a blank, as on the screen.
std::string FromCodePage(std::string_view bytes);
// The same, added to the end of out.
void AppendFromCodePage(std::string& out, std::string_view bytes);
// Whether FromCodePage(bytes) is utf8, found without making it.
bool FromCodePageIs(std::string_view bytes, std::string_view utf8);

// Text as read from a file: valid UTF-8 stays as it is; anything else is
// taken as Windows-1252, the usual charset of older address book files.
std::string AsUtf8(std::string_view raw);
// Text in a named charset (a vCard 2.1 CHARSET parameter): ISO-8859-1,
// Windows-1252 and IBM437 are converted; UTF-8, ASCII and names not known
// here are read as AsUtf8 reads them.
std::string DecodeCharset(std::string_view raw, std::string_view charset);

// Text for a search that disregards case and accents: letters a to z in
// lower case, accented Latin letters as their plain ones ("Zoë" is "zoe",
// "Łukasz" is "lukasz", "ß" is "s"); everything else as it is.
std::string SearchFold(std::string_view utf8);

}  // namespace vel::convert
