// The data defaults window "SET DEFAULTS": the city, state, zip code and
// area code a new contact starts with.
#pragma once
#include "options/options_context.h"

namespace vel {

// Edits the four defaults in a cycle until Esc. A value is kept only when
// its row is left with Enter (or F10, Shift+F10); Up and Down move without
// keeping it. Esc writes the configuration with every value kept so far and
// restores the screen under the options menu (MenuScreen), emptying it.
void DataDefaults(const OptionsContext& ctx);

}  // namespace vel
