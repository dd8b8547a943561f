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

void DrawMenu(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  FlushKeyboard(ui);
  SetMenuScheme(ui);
  ctx.options.menuScreen = SaveScreen(ui);
  PlayRisingSweep(ui);
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 8, 29, 20, 52, "[Options Menu]");
  Color(ui, ui.scheme.text, ui.scheme.back);
  FillMenuText(ctx.options.menuText);
  for (int i = 1; i <= kEntries; ++i) {
    const std::string text = ctx.options.menuText.Text(1, i);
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
char KeyOfPress(const OptionsContext& ctx, const PressInfo& press) {
  if (CharAt(ctx.ui, press.row, press.column) == glyph::kCloseMark) return 'E';
  const int offset = press.row - kFirstEntryRow;
  if (offset < 0 || offset % 2 != 0 || offset / 2 >= kEntries) return 0;
  return ctx.options.menuText.Text(1, offset / 2 + 1)[0];
}

// The next key as a character: Esc is "E"; 0 for none yet.
char ReadMenuKey(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  const Key k = ReadKey(ui);
  if (k.Is(keys::kEsc)) return 'E';
  if (k.kind == Key::Ordinary) return static_cast<char>(k.code);
  if (!k.IsNone() || ui.mouseButtons == 0) return 0;
  const PressInfo left = MouseLeftPressesNow(ui);
  if (left.count > 0) return KeyOfPress(ctx, left);
  return MouseRightPresses(ui).count > 0 ? 'E' : 0;
}

// The report wizard, with the screen saved around it.
void OpenPrintMenu(const OptionsContext& ctx) {
  ScreenCopy under = SaveScreen(ctx.ui);
  PrintMenu(ReportsOf(ctx), ctx.data.keys, ctx.reports.rangeFrom, ctx.reports.rangeTo);
  RestoreScreen(ctx.ui, under);
  under.clear();
}

void CloseMenu(const OptionsContext& ctx) {
  if (ctx.ui.mouseButtons != 0) MouseHide(ctx.ui);
  RestoreScreen(ctx.ui, ctx.options.menuScreen);
  ctx.options.menuScreen.clear();
}

// Acts on entry 1 to 4; each window draws the menu again when it closes.
void RunEntry(const OptionsContext& ctx, int choice) {
  switch (choice) {
    case 1:
      SelectDataSet(ctx, ctx.catalogueFileNumber);
      if (ctx.ui.mouseButtons != 0) MouseShow(ctx.ui);
      break;
    case 2: SettingsWindow(ctx); break;
    case 3: DataDefaults(ctx); break;
    case 4: OpenPrintMenu(ctx); break;
  }
  // Most windows return with the menu still drawn under them: put back the
  // screen the menu found first, so that closing the menu restores it.
  RestoreScreen(ctx.ui, ctx.options.menuScreen);
  DrawMenu(ctx);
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

void OptionsMenu(const OptionsContext& ctx) {
  DrawMenu(ctx);
  for (;;) {
    const char key = ReadMenuKey(ctx);
    if (key == 0) continue;
    const char* at = std::strchr(kMenuHotLetters, static_cast<char>(UpperCaseChar(static_cast<uint8_t>(key))));
    const int choice = at != nullptr ? static_cast<int>(at - kMenuHotLetters) + 1 : 0;
    // Only a capital "E" closes the menu: "e" is no entry and no close.
    if (choice == 0 && key == 'E') return CloseMenu(ctx);
    if (choice == 0) continue;
    if (ctx.ui.mouseButtons != 0) MouseHide(ctx.ui);
    if (choice == kEntries) {
      ctx.uninstallRequested = true;
      return CloseMenu(ctx);
    }
    RunEntry(ctx, choice);
  }
}

}  // namespace vel
