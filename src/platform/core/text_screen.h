// The 4000-byte text screen: 25 rows of 80 cells, each a code page 437
// character byte followed by an attribute byte (bit 7 blink, bits 4-6
// background, bits 0-3 foreground). It is the truth of what the user sees;
// the terminal backend only presents it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vel {

struct TextScreen {
  static constexpr int kRows = 25, kCols = 80, kBytes = kRows * kCols * 2;
  std::array<uint8_t, kBytes> bytes;
  int cursorRow = 1, cursorColumn = 1;  // 1-based
  bool cursorVisible = true;
  bool cursorBlock = false;  // block (insert mode) or underline

  TextScreen() { Clear(); }
  void Clear(uint8_t attr = 7) {
    for (int i = 0; i < kBytes; i += 2) { bytes[i] = ' '; bytes[i + 1] = attr; }
  }
  static constexpr int Offset(int row, int col) { return 160 * (row - 1) + 2 * (col - 1); }
  static constexpr bool Inside(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
  }
  uint8_t CharAt(int row, int col) const { return bytes[Offset(row, col)]; }
  uint8_t AttrAt(int row, int col) const { return bytes[Offset(row, col) + 1]; }
  void Put(int row, int col, uint8_t ch, uint8_t attr) {
    bytes[Offset(row, col)] = ch;
    bytes[Offset(row, col) + 1] = attr;
  }
  void SetAttr(int row, int col, uint8_t attr) { bytes[Offset(row, col) + 1] = attr; }
  // The characters of one row as stored (code page 437 bytes).
  std::string RowText(int row) const {
    std::string s(kCols, ' ');
    for (int c = 1; c <= kCols; ++c) s[c - 1] = static_cast<char>(CharAt(row, c));
    return s;
  }
  // The rows as UTF-8 text, for failure messages and screen dumps.
  std::string Dump() const;
};

}  // namespace vel
