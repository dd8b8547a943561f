/*
 * Shows six numbered entries and carries out the chosen one at once. SettingsWindow reads the
 * configuration, then loops: ShowEntries builds the texts from the record, ReadSettingsKey turns a
 * key or press into one character, and Act changes the record in memory or opens the About box. A
 * toggle becomes visible because the next round prints the entries again. The file is written
 * once, on leaving.
 */
#include "options/settings_window.h"

#include "options/title_box.h"
#include "store/configuration.h"
#include "ui/input.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr int kEntries = 6;
constexpr int kEntryWidth = 23;

void ShowEntries(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  std::vector<std::string>& texts = ctx.options.menuText.groups[2];
  texts.resize(kEntries);
  for (int i = 1; i <= kEntries; ++i) texts[i - 1] = SettingsEntryText(ctx.config.record, i);
  Color(ui, ui.scheme.text, ui.scheme.back);
  // The padding wipes the end of a longer text printed before, such as the last letter of "Sounds:
  // OFF" under "Sounds: ON".
  for (int i = 1; i <= kEntries; ++i)
    PrintAt(ui, 8 + 2 * i, 30, std::to_string(i) + "] " + PadTo(texts[i - 1], kEntryWidth));
  if (ui.mouseButtons != 0) MouseShow(ui);
}

// The next key: Esc, the close mark and the right button are "O"; a left
// press is the character under it, so a press on an entry's number chooses
// it. 0 for none yet.
char ReadSettingsKey(Ui& ui) {
  const Key k = ReadKey(ui);
  if (k.Is(keys::kEsc)) return 'O';
  if (k.kind == Key::Ordinary) return static_cast<char>(k.code);
  // The mouse is asked only when no key was read; a key that is neither Esc nor ordinary is used
  // up and counts as nothing.
  if (!k.IsNone() || ui.mouseButtons == 0) return 0;
  const PressInfo left = MouseLeftPressesNow(ui);
  if (left.count > 0) {
    const uint8_t ch = CharAt(ui, left.row, left.column);
    return ch == glyph::kCloseMark ? 'O' : static_cast<char>(ch);
  }
  return MouseRightPresses(ui).count > 0 ? 'O' : 0;
}

// "Y" becomes "N" and everything else "Y".
void Toggle(const OptionsContext& ctx, ConfigField f) {
  SetField(ctx.config.record, f, GetField(ctx.config.record, f) == "Y" ? "N" : "Y");
}

// Changes the stored setting and the running forceMono flag together, so the screen need not wait
// for the file to be read again.
void ToggleDisplay(const OptionsContext& ctx) {
  if (ctx.config.record.MonoDisplay() == 'Y') {
    SetField(ctx.config.record, ConfigField::MonoDisplay, "N");
    // A monochrome adapter keeps its black-and-white look.
    if (ctx.ui.videoSegment == kColourSegment) ctx.ui.forceMono = false;
  } else {
    SetField(ctx.config.record, ConfigField::MonoDisplay, "Y");
    ctx.ui.forceMono = true;
  }
}

void ShowAboutBox(const OptionsContext& ctx) {
  ScreenCopy under = SaveScreen(ctx.ui);
  ShowTitleBox(ctx.ui, ctx.title, 1);
  RestoreScreen(ctx.ui, under);
  under.clear();
}

void Act(const OptionsContext& ctx, char key) {
  switch (key) {
    case '1': ToggleDisplay(ctx); break;
    case '2': Toggle(ctx, ConfigField::SoundsOn); break;
    case '3': Toggle(ctx, ConfigField::PhoneFormat); break;
    case '4': Toggle(ctx, ConfigField::ConfirmDeletions); break;
    case '5': Toggle(ctx, ConfigField::ShowSpeedIndex); break;
    case '6': ShowAboutBox(ctx); break;
  }
}

}  // namespace

// Entries 1 and 2 are on only for 'Y', while 3 to 5 are off only for 'N': a blank would read
// "Sounds: OFF" but "Confirm Deletions".
std::string SettingsEntryText(const ConfigRecord& c, int i) {
  switch (i) {
    case 1: return c.MonoDisplay() == 'Y' ? "Display: MONO" : "Display: COLOR";
    case 2: return c.SoundsOn() == 'Y' ? "Sounds: ON" : "Sounds: OFF";
    case 3: return c.PhoneFormat() == 'N' ? "European Phone# Format" : "U.S. Telephone# Format";
    case 4: return c.ConfirmDeletions() == 'N' ? "Do NOT Confirm Deletions" : "Confirm Deletions";
    case 5: return c.ShowSpeedIndex() == 'N' ? "Hide Speed Search Index" : "Show Speed Search Index";
    default: return "About Vellamor";
  }
}

void SettingsWindow(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  ctx.options.settingsScreen = SaveScreen(ui);
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 8, 28, 22, 57, " Options ");
  Color(ui, ui.scheme.text, ui.scheme.back);
  if (ui.mouseButtons != 0) {
    // The pointer moves only up and down the column of the entry numbers.
    MouseColumnRange(ui, 30, 30);
    MouseRowRange(ui, 8, 20);
  }
  // Must come before the first ShowEntries, which takes its texts from the record.
  ReadConfiguration(ctx.config, ctx.ui);
  for (;;) {
    ShowEntries(ctx);
    // Other characters are read over, so "o", "7" or a press on a blank changes nothing.
    char key = 0;
    while (key == 0 || (key != 'O' && (key < '1' || key > '6'))) key = ReadSettingsKey(ui);
    if (ui.mouseButtons != 0) MouseHide(ui);
    if (key == 'O') break;
    Act(ctx, key);
  }
  SaveConfiguration(ctx.config);
  // The copy was taken with the options menu already on screen, so the menu stands there again.
  RestoreScreen(ui, ctx.options.settingsScreen);
  ctx.options.settingsScreen.clear();
}

}  // namespace vel
