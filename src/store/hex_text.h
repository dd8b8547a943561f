// The small text forms of the store's own line files (the extras file, the
// converter's sync state): a token with blanks, control bytes, bytes beyond
// ASCII and "%" written as %XX, and 64-bit numbers as 16 hex digits. Reading
// takes hex digits in either case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

std::string PercentToken(std::string_view text);
// The same, added to the end of out.
void AppendPercentToken(std::string& out, std::string_view text);
// Undoes PercentToken (and any other %XX escape); false for a "%" not
// followed by two hex digits.
bool PercentUnescape(std::string_view text, std::string& out);
// The value of a hex digit, or -1.
int HexDigitValue(char c);
std::string Hex64(uint64_t v);
void AppendHex64(std::string& out, uint64_t v);
bool ParseHex64(std::string_view text, uint64_t& v);
// The tokens of a line split at each blank: two blanks in a row give an empty
// token between them, an empty line one empty token.
std::vector<std::string_view> BlankTokens(std::string_view line);
// The same into room for most tokens, without allocating; returns how many
// tokens the line has (more than most when they did not all fit).
size_t SplitAtBlanks(std::string_view line, std::string_view* tokens, size_t most);

}  // namespace vel
