// The settings window: the five on/off settings of the configuration and
// the About box.
#pragma once
#include <string>

#include "options/options_context.h"

namespace vel {

// Reads the configuration again (dropping changes that were not written),
// toggles the entries "1" to "5", shows the About box on "6", and writes the
// configuration when left with "O", Esc, the close mark or the right button.
void SettingsWindow(const OptionsContext& ctx);

// The text of entry i (1 to 6) for the configuration as it stands.
std::string SettingsEntryText(const ConfigRecord& c, int i);

}  // namespace vel
