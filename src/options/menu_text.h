// The table of menu texts, loaded from constant data at every drawing of the
// options menu.
#pragma once
#include "options/options_state.h"

namespace vel {

// Fills all five groups, in order: the menu entries, the two stored file
// texts, the four settings texts (replaced by the settings window before any
// is shown), the data defaults labels and the report types.
void FillMenuText(MenuText& t);

// The hot letters of the menu entries: the first character of each.
inline constexpr char kMenuHotLetters[] = "FSDPU";

}  // namespace vel
