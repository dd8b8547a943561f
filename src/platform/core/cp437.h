// Code page 437 <-> Unicode, for the terminal and for readable test dumps.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vel::cp437 {

char32_t ToUnicode(uint8_t byte);
// The code page 437 byte that draws this code point, or -1 where it has none.
int FromUnicode(char32_t cp);
// A plain ASCII stand-in for terminals whose locale is not UTF-8.
char AsciiFallback(uint8_t byte);
// The bytes as UTF-8 (platform/core/utf8.h encodes).
std::string ToUtf8(std::string_view bytes);

}  // namespace vel::cp437
