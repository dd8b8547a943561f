// Screen toolkit: colours, text output at the cursor, screen copies, framed
// windows with their shadow and close mark, and the colour/black-and-white test.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ui_state.h"

namespace vel {

// A copy of the whole text screen: 4000 bytes, or empty for no copy.
using ScreenCopy = std::string;

// Box characters of code page 437.
namespace glyph {
inline constexpr uint8_t kTopLeft = 213, kTopRight = 184, kBottomLeft = 212, kBottomRight = 190,
                         kDoubleLine = 205, kSide = 179, kCloseMark = 254, kTeeRight = 195,
                         kTeeLeft = 180, kSingleLine = 196, kCheck = 251, kArrowRight = 26,
                         kArrowUp = 24, kArrowDown = 25, kTriangleUp = 30, kTriangleDown = 31;
}

// The attribute byte of foreground f (16 added: blinking) on background b.
uint8_t AttributeOf(int foreground, int background);
void Color(Ui& ui, int foreground, int background);
// Cursor position; a place outside the screen is run-time error 5.
void Locate(Ui& ui, int row, int column);
// Writes at the cursor in the current colours and moves the cursor on.
void Print(Ui& ui, std::string_view cp437Text);
// Print, then the cursor goes to column 1 of the next row.
void PrintLine(Ui& ui, std::string_view cp437Text);
void PrintAt(Ui& ui, int row, int column, std::string_view cp437Text);
std::string Repeat(uint8_t ch, int n);

ScreenCopy SaveScreen(Ui& ui);
void RestoreScreen(Ui& ui, const ScreenCopy& copy);
void DrawWindow(Ui& ui, int top, int left, int bottom, int right, std::string_view title);
int IsColourDisplay(const Ui& ui);
void FlushKeyboard(Ui& ui);
int CentreColumn(std::string_view text);
uint8_t CharAt(Ui& ui, int row, int column);

}  // namespace vel
