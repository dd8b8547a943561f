// Where the list window stands on the screen: the rows and columns that its
// drawing, its pointer range and its mouse hit tests share.
#pragma once

namespace vel::list_window {

// The border of the window.
inline constexpr int kTop = 6, kBottom = 21, kLeft = 21, kRight = 60;
// The rows of entries inside it: window row r stands in screen row kTop + r.
inline constexpr int kFirstRow = kTop + 1, kLastRow = kBottom - 1;
inline constexpr int kFirstColumn = kLeft + 1, kLastColumn = kRight - 1;
// The heading of the telephone numbers on the top border.
inline constexpr int kPhoneHeadingColumn = 43;
// The scroll arrows on the right border: a page up, a line up, a line down,
// a page down.
inline constexpr int kPageUpRow = kFirstRow, kLineUpRow = kFirstRow + 1;
inline constexpr int kLineDownRow = kLastRow - 1, kPageDownRow = kLastRow;
// The key line on the bottom border, "<Esc> <Ins> <Del>       <F10=Menu>",
// from this column.
inline constexpr int kKeyLineColumn = 23;
// The speed search strip right of the window: its border, and the letter
// pairs "AB" to "YZ" from the row under its top.
inline constexpr int kStripTop = 7, kStripBottom = 21, kStripLeft = 62, kStripRight = 65;
inline constexpr int kStripLetterColumn = kStripLeft + 1;

}  // namespace vel::list_window
