// Keyboard and mouse input. Nothing here waits, except the 0.2-second second
// query after a left press, which lets a double click arrive as one result.
#pragma once
#include "platform/core/io.h"
#include "ui/ui_state.h"

namespace vel {

// The next key, or none; a typed character that code page 437 lacks is
// passed over, as a screen that stores nothing typed has no use for it.
Key ReadKey(Ui& ui);
// The same, with such a character as a Foreign key: for the field editor,
// which refuses it audibly.
Key ReadTypedKey(Ui& ui);
int MouseReset(Ui& ui);
void MouseShow(Ui& ui);
void MouseHide(Ui& ui);
PressInfo MouseLeftPresses(Ui& ui);     // with the second query after a press
PressInfo MouseLeftPressesNow(Ui& ui);  // once
PressInfo MouseRightPresses(Ui& ui);
void MouseFlush(Ui& ui);
void MouseColumnRange(Ui& ui, int a, int b);
void MouseRowRange(Ui& ui, int a, int b);

// The mouse driver's pixel position to a text cell: 1 + pixel / 8, rounded
// to the nearest whole number with halves to the even one.
int CellOfPixel(int pixel);

}  // namespace vel
