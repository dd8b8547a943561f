// The options menu (F10 on the list screen): the file selection, the
// settings window, the data defaults, the report wizard and the un-install.
#pragma once
#include "options/options_context.h"

namespace vel {

// Runs the menu until the user closes it (Esc, "E", the close mark or the
// right button) or chooses "Un-Install TSR", which sets UninstallRequested.
// Restores the screen it found.
void OptionsMenu(const OptionsContext& ctx);

// The menu's colour scheme, which the windows opened from it start with.
void SetMenuScheme(Ui& ui);

}  // namespace vel
