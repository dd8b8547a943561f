// What the options menu keeps: the table of menu texts, the screen copies of
// the menu and the settings window, and the catalogue file, which stays open
// after the file selection until the next one or until all files are closed.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "ui/screen_toolkit.h"

namespace vel {

// MenuText: five groups of texts, filled from constant data at every drawing
// of the options menu. Group 1 the menu entries, 2 stored only, 3 the
// settings entries (set by the settings window before they are shown), 4 the
// data defaults labels, 5 the report types.
struct MenuText {
  std::array<std::vector<std::string>, 5> groups;
  // Entry i (1-based) of group g (1 to 5); empty before the table is filled.
  std::string Text(int g, int i) const {
    if (g < 1 || g > 5 || i < 1 || i > static_cast<int>(groups[g - 1].size())) return {};
    return groups[g - 1][i - 1];
  }
};

struct OptionsState {
  MenuText menuText;
  ScreenCopy menuScreen;      // MenuScreen: under the menu as it was drawn
  ScreenCopy settingsScreen;  // SettingsScreen: under the settings window
  RecordFile catalogueFile;   // VELLAMOR.IND once the file selection ran
};

}  // namespace vel
