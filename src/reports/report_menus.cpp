#include "reports/report_menus.h"

#include <array>
#include <string_view>

#include "reports/menu_keys.h"
#include "ui/input.h"

namespace vel {

namespace {

constexpr std::string_view kReportTypeLetters = "S12RPE";
constexpr int kTypeItemColumn = 37;

constexpr std::array<std::string_view, 3> kRangeTexts = {"All", "Selected", "Range"};
constexpr std::string_view kRangeLetters = "ASRE";
constexpr int kRangeItemColumn = 51;

// An item: its first character in the highlight colour, the rest in the
// text colour, which stays set.
void DrawItem(Ui& ui, int row, int column, std::string_view text) {
  Color(ui, ui.scheme.hot, ui.scheme.back);
  PrintAt(ui, row, column, text.substr(0, 1));
  Color(ui, ui.scheme.text, ui.scheme.back);
  Print(ui, text.substr(1));
}

// Line i (1-based) of the report type texts; empty before the table is filled.
std::string_view TypeText(const ReportContext& ctx, int i) {
  const std::vector<std::string>& texts = ctx.typeTexts;
  return i >= 1 && i <= static_cast<int>(texts.size()) ? std::string_view(texts[i - 1]) : std::string_view();
}

void ConfineMouse(Ui& ui, int column, int top, int bottom) {
  if (ui.mouseButtons == 0) return;
  MouseColumnRange(ui, column, column);
  MouseRowRange(ui, top, bottom);
  MouseShow(ui);
}

}  // namespace

char ReportTypeMenu(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 11, 35, 23, 61, " Report Type ");
  for (int i = 1; i <= 5; ++i) DrawItem(ui, 11 + 2 * i, kTypeItemColumn, TypeText(ctx, i));
  ConfineMouse(ui, kTypeItemColumn, 11, 21);
  const int choice = ReadMenuChoice(ui, kReportTypeLetters, {.upperCase = true});
  const char key = kReportTypeLetters[choice - 1];
  if (key == 'E') {
    if (ui.mouseButtons != 0) MouseHide(ui);
    return key;
  }
  // The chosen line: check mark, blank, and the text two columns further on.
  Color(ui, ui.scheme.text, ui.scheme.back);
  PrintAt(ui, 11 + 2 * choice, kTypeItemColumn, std::string{char(glyph::kCheck), ' '});
  Color(ui, ui.scheme.hot, ui.scheme.back);
  Print(ui, TypeText(ctx, choice));
  return key;
}

char RangeMenu(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  rs.menuScreen = SaveScreen(ui);
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 16, 49, 24, 63, "Range");
  for (int i = 1; i <= 3; ++i) DrawItem(ui, 16 + 2 * i, kRangeItemColumn, kRangeTexts[i - 1]);
  ConfineMouse(ui, kRangeItemColumn, 16, 22);
  const int choice = ReadMenuChoice(ui, kRangeLetters);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, rs.menuScreen);
  rs.menuScreen.clear();
  return kRangeLetters[choice - 1];
}

}  // namespace vel
