#include "reports/menu_keys.h"

#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/text.h"

namespace vel {

namespace {

// One pass: the key of this pass as the menu sees it, or -1 for none. An
// extended key is none of the letters.
int MenuKeyOnce(Ui& ui, MenuKeyRules rules) {
  const bool mouse = ui.mouseButtons != 0;
  if (mouse) MouseShow(ui);
  const Key k = ReadKey(ui);
  int key = -1;
  if (k.kind == Key::Extended) return 0;
  if (k.kind == Key::Ordinary) key = rules.upperCase ? UpperCaseChar(k.code) : k.code;
  if (key == keys::kEsc) key = static_cast<unsigned char>(rules.escAs);
  if (key < 0 && mouse) {
    const PressInfo left = MouseLeftPresses(ui);
    if (left.count > 0) key = CharAt(ui, left.row, left.column);
  }
  if (key == glyph::kCloseMark) key = 'E';
  if (key < 0 && mouse && MouseRightPresses(ui).count > 0) key = 'E';
  return key;
}

}  // namespace

int ReadMenuChoice(Ui& ui, std::string_view letters, MenuKeyRules rules) {
  for (;;) {
    const int key = MenuKeyOnce(ui, rules);
    if (key <= 0) continue;
    const size_t at = letters.find(static_cast<char>(key));
    if (at != std::string_view::npos) return static_cast<int>(at) + 1;
  }
}

}  // namespace vel
