#include "options/options_menu.h"

#include <cstring>

#include "options/data_defaults.h"
#include "options/menu_text.h"
#include "options/select_data_set.h"
#include "options/settings_window.h"
#include "reports/print_menu.h"
#include "ui/input.h"
#include "ui/sounds.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr int kEntries = 5;
constexpr int kFirstEntryRow = 10;  // entry i stands in row 8 + 2i

void DrawMenu(App& app) {
  Ui& ui = app.ui;
  FlushKeyboard(ui);
  SetMenuScheme(ui);
  app.options.menuScreen = SaveScreen(ui);
  PlayRisingSweep(ui);
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 8, 29, 20, 52, "[Options Menu]");
  Color(ui, ui.scheme.text, ui.scheme.back);
  FillMenuText(app.options.menuText);
  for (int i = 1; i <= kEntries; ++i) {
    const std::string text = app.options.menuText.Text(1, i);
    // The last entry stands one column further right than the others.
    Locate(ui, 8 + 2 * i, CentreColumn(text) - (i < kEntries ? 1 : 0));
    Color(ui, ui.scheme.hot, ui.scheme.back);
    Print(ui, text.substr(0, 1));
    Color(ui, ui.scheme.text, ui.scheme.back);
    Print(ui, text.substr(1));
  }
  if (ui.mouseButtons != 0) {
    MouseLeftPressesNow(ui);  // presses made before the menu was there
    MouseColumnRange(ui, 31, 50);
    MouseRowRange(ui, 8, 18);
    MouseShow(ui);
  }
}

// A press as the key it stands for: the close mark is "E", an entry's row
// its hot letter.
char KeyOfPress(App& app, const PressInfo& press) {
  if (CharAt(app.ui, press.row, press.column) == glyph::kCloseMark) return 'E';
  const int offset = press.row - kFirstEntryRow;
  if (offset < 0 || offset % 2 != 0 || offset / 2 >= kEntries) return 0;
  return app.options.menuText.Text(1, offset / 2 + 1)[0];
}

// The next key as a character: Esc is "E"; 0 for none yet.
char ReadMenuKey(App& app) {
  Ui& ui = app.ui;
  const Key k = ReadKey(ui);
  if (k.Is(keys::kEsc)) return 'E';
  if (k.kind == Key::Ordinary) return static_cast<char>(k.code);
  if (!k.IsNone() || ui.mouseButtons == 0) return 0;
  const PressInfo left = MouseLeftPressesNow(ui);
  if (left.count > 0) return KeyOfPress(app, left);
  return MouseRightPresses(ui).count > 0 ? 'E' : 0;
}

// The report wizard, with the screen saved around it.
void OpenPrintMenu(App& app) {
  ScreenCopy under = SaveScreen(app.ui);
  // The report type texts are group 5 of the menu's table.
  const ReportContext reports{app.ui, app.reports, app.data, app.config.record, app.start.programDir,
                              app.options.menuText.groups[4]};
  PrintMenu(reports, app.data.keys, app.reports.rangeFrom, app.reports.rangeTo);
  RestoreScreen(app.ui, under);
  under.clear();
}

void CloseMenu(App& app) {
  if (app.ui.mouseButtons != 0) MouseHide(app.ui);
  RestoreScreen(app.ui, app.options.menuScreen);
  app.options.menuScreen.clear();
}

// Acts on entry 1 to 4; each window draws the menu again when it closes.
void RunEntry(App& app, int choice) {
  switch (choice) {
    case 1:
      SelectDataSet(app, app.catalogueFileNumber);
      if (app.ui.mouseButtons != 0) MouseShow(app.ui);
      break;
    case 2: SettingsWindow(app); break;
    case 3: DataDefaults(app); break;
    case 4: OpenPrintMenu(app); break;
  }
  // Most windows return with the menu still drawn under them: put back the
  // screen the menu found first, so that closing the menu restores it.
  RestoreScreen(app.ui, app.options.menuScreen);
  DrawMenu(app);
}

}  // namespace

void SetMenuScheme(Ui& ui) {
  const bool colour = IsColourDisplay(ui) != 0;
  Scheme& s = ui.scheme;
  s.frame = colour ? 15 : 0;
  s.accent = colour ? 14 : 0;
  s.hot = colour ? 12 : 15;
  s.back = colour ? 1 : 7;
  s.text = colour ? 14 : 0;
  s.input = colour ? 1 : 0;
}

void OptionsMenu(App& app) {
  DrawMenu(app);
  for (;;) {
    const char key = ReadMenuKey(app);
    if (key == 0) continue;
    const char* at = std::strchr(kMenuHotLetters, static_cast<char>(UpperCaseChar(static_cast<uint8_t>(key))));
    const int choice = at != nullptr ? static_cast<int>(at - kMenuHotLetters) + 1 : 0;
    // Only a capital "E" closes the menu: "e" is no entry and no close.
    if (choice == 0 && key == 'E') return CloseMenu(app);
    if (choice == 0) continue;
    if (app.ui.mouseButtons != 0) MouseHide(app.ui);
    if (choice == kEntries) {
      app.loop.uninstallRequested = true;
      return CloseMenu(app);
    }
    RunEntry(app, choice);
  }
}

}  // namespace vel
