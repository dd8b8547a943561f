// The key reading that the wizard's letter menus share (report type, range,
// Output Selection, the test-pattern question): a typed key, or the
// character under a left press; Esc, a press on a close mark (character 254)
// and the right button stand for "E". Keys outside the menu's letters are
// dropped without a sound.
#pragma once
#include <string_view>

#include "ui/ui_state.h"

namespace vel {

struct MenuKeyRules {
  bool upperCase = false;  // typed keys upper-cased (the report type menu only)
  char escAs = 'E';        // what Esc stands for ("N" in the test-pattern question)
};

// The 1-based position in letters of the chosen key; waits (polling) until
// there is one.
int ReadMenuChoice(Ui& ui, std::string_view letters, MenuKeyRules rules = {});

}  // namespace vel
