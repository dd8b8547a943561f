/*
 * Shows a modal menu over the current screen and turns the pick into a letter. The covered screen
 * is held in the shared report state only while the menu is up, and reading the choice is left to
 * ReadMenuChoice.
 */
#include "reports/output_selection.h"

#include <string>

#include "reports/menu_keys.h"
#include "ui/input.h"

namespace vel {

char OutputSelection(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  rs.dialogScreen = SaveScreen(ui);
  ui.noCloseMark = true;
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 10, 25, 18, 56, "");
  PrintAt(ui, 10, 28,
          std::string{'[', char(glyph::kCloseMark), ']', char(glyph::kDoubleLine), char(glyph::kDoubleLine)} +
              " Output Selection ");
  Color(ui, ui.scheme.text, ui.scheme.back);
  PrintAt(ui, 12, 30, "] LPT1 (Main Printer)");
  PrintAt(ui, 14, 30, "] LPT2 (Aux. Printer)");
  PrintAt(ui, 16, 30, "] FILE (ASCII Format)");
  Color(ui, ui.scheme.hot, ui.scheme.back);
  for (int i = 1; i <= 3; ++i) PrintAt(ui, 10 + 2 * i, 29, std::string(1, char('0' + i)));
  if (ui.mouseButtons != 0) {
    MouseColumnRange(ui, 29, 29);
    // Row 10 is included because the close mark sits at row 10, column 29; a press there is read
    // as 'E'.
    MouseRowRange(ui, 10, 16);
    MouseShow(ui);
  }
  constexpr std::string_view kLetters = "123E";
  const int choice = ReadMenuChoice(ui, kLetters);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, rs.dialogScreen);
  rs.dialogScreen.clear();
  return kLetters[choice - 1];
}

}  // namespace vel
