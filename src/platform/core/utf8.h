// UTF-8 as RFC 3629 defines it, the one decoder and encoder of the program:
// a character is valid only in its shortest form, up to U+10FFFF, and never
// a surrogate (U+D800-U+DFFF). Whatever else a file, a pane or a terminal
// holds is not UTF-8, and each caller says what stands in for it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vel::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point of the character at at, and at moved past it; -1, with at
// moved by one byte, where no valid character begins: a continuation byte
// alone, a sequence cut short, an overlong form, a surrogate, a code point
// beyond U+10FFFF. at must be before the end of text.
long Next(std::string_view text, size_t& at);
// The same, with kReplacement for a byte that begins no valid character.
char32_t NextOrReplacement(std::string_view text, size_t& at);

// Whether all of text is valid UTF-8.
bool IsValid(std::string_view text);

// cp as UTF-8 at the end of out; kReplacement's form for a value that is no
// character (a surrogate, beyond U+10FFFF).
void Append(std::string& out, char32_t cp);

}  // namespace vel::utf8
