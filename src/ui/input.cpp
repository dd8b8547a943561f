/*
 * Forwards key and mouse requests to ui.io, adding a filter on foreign keys, a delayed second
 * count of left presses and a pixel-to-cell conversion.
 */
#include "ui/input.h"

#include <cmath>

namespace vel {

namespace {
constexpr int64_t kSecondQueryMs = 200;
}

// Foreign keys are swallowed here; a caller that must answer them uses ReadTypedKey.
Key ReadKey(Ui& ui) {
  for (;;) {
    const Key k = ui.io->ReadKey();
    if (k.kind != Key::Foreign) return k;
  }
}

Key ReadTypedKey(Ui& ui) { return ui.io->ReadKey(); }

int MouseReset(Ui& ui) { return ui.io->MouseButtonsAvailable(); }

// A terminal draws its own pointer: showing and hiding change nothing.
void MouseShow(Ui&) {}
void MouseHide(Ui&) {}

PressInfo MouseLeftPresses(Ui& ui) {
  PressInfo first = ui.io->TakePresses(MouseButton::Left);
  if (first.count == 0) return first;
  // Waits so that a double click counts as one result: 1 then 1 gives 2, at the later press's
  // cell.
  ui.io->Pause(kSecondQueryMs);
  PressInfo second = ui.io->TakePresses(MouseButton::Left);
  if (second.count == 0) return first;
  second.count += first.count;
  return second;
}

PressInfo MouseLeftPressesNow(Ui& ui) { return ui.io->TakePresses(MouseButton::Left); }

PressInfo MouseRightPresses(Ui& ui) { return ui.io->TakePresses(MouseButton::Right); }

void MouseFlush(Ui& ui) { ui.io->DropPresses(); }

void MouseColumnRange(Ui& ui, int a, int b) { ui.io->SetMouseColumns(a, b); }

void MouseRowRange(Ui& ui, int a, int b) { ui.io->SetMouseRows(a, b); }

// Ties round to even by default: pixel 4 gives cell 1, pixel 12 cell 3.
int CellOfPixel(int pixel) { return 1 + static_cast<int>(std::nearbyint(pixel / 8.0)); }

}  // namespace vel
