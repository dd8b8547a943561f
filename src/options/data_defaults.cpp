/*
 * Lets the user edit four configuration fields in place, row by row. One table of rows drives both
 * DrawDefaults, which paints the values, and EditRow, which edits one of them and puts an accepted
 * value into the shared record in memory. DataDefaults calls EditRow until it reports Esc, and
 * only then writes the configuration file.
 */
#include "options/data_defaults.h"

#include <array>

#include "store/configuration.h"
#include "phone/phone_field.h"
#include "ui/input.h"

namespace vel {

namespace {

struct DefaultsRow {
  ConfigField field;
  char type;
  int width;
  int row;
};

// Row i is labelled with entry i + 1 of text group 4, so the order here must match that group in
// FillMenuText.
constexpr std::array<DefaultsRow, 4> kRows = {{
    {ConfigField::DefaultCity, 'S', 40, 10},
    {ConfigField::DefaultState, 'S', 2, 12},
    {ConfigField::DefaultZip, 'N', 9, 14},
    {ConfigField::DefaultAreaCode, 'N', 3, 16},
}};
constexpr int kLabelColumn = 15, kValueColumn = 31;

bool BlackAndWhite(const Ui& ui) { return ui.videoSegment == kMonoSegment || ui.forceMono; }

void DrawDefaults(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  const Scheme& s = ui.scheme;
  Color(ui, s.frame, s.back);
  DrawWindow(ui, 8, 13, 19, 76, "SET DEFAULTS");
  Color(ui, s.accent, s.back);
  PrintAt(ui, 9, 76, std::string(1, static_cast<char>(glyph::kArrowUp)));
  PrintAt(ui, 18, 76, std::string(1, static_cast<char>(glyph::kArrowDown)));
  Color(ui, s.text, s.back);
  if (ui.mouseButtons != 0) {
    MouseColumnRange(ui, 14, 76);
    MouseRowRange(ui, 8, 18);
  }
  for (size_t i = 0; i < kRows.size(); ++i) {
    Color(ui, s.text, s.back);
    PrintAt(ui, kRows[i].row, kLabelColumn, ctx.options.menuText.Text(4, static_cast<int>(i) + 1));
    Color(ui, s.hot, s.back);
    PrintAt(ui, kRows[i].row, kValueColumn, std::string(GetField(ctx.config.record, kRows[i].field)));
  }
}

// Edits row i; true when the window is left (Esc). i moves on in a cycle.
bool EditRow(const OptionsContext& ctx, size_t& i) {
  Ui& ui = ctx.ui;
  const DefaultsRow& r = kRows[i];
  Locate(ui, r.row, kValueColumn);
  Color(ui, ui.scheme.hot, ui.scheme.back);
  const std::string value =
      FieldEdit(ui, r.type, r.width, GetField(ctx.config.record, r.field), ctx.config.record.PhoneFormat());
  PrintAt(ui, r.row, kValueColumn, value);
  const size_t n = kRows.size();
  switch (ui.lastKey) {
    case keys::kEsc: return true;
    // Adding n first keeps the unsigned index from going below zero: from row 0 it gives (0 + 4 -
    // 1) % 4 = 3, the last row.
    case keys::kUp: i = (i + n - 1) % n; return false;
    case keys::kDown: i = (i + 1) % n; return false;
    default:
      SetField(ctx.config.record, r.field, value);
      i = (i + 1) % n;
      return false;
  }
}

}  // namespace

void DataDefaults(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  const bool mono = BlackAndWhite(ui);
  // Set before DrawDefaults, which paints the stored values in this colour.
  ui.scheme.hot = mono ? 15 : 11;
  DrawDefaults(ctx);
  if (ui.mouseButtons != 0) MouseShow(ui);
  ui.scheme.input = mono ? 0 : 11;
  const int16_t legendRow = ui.legendRow;
  ui.legendRow = 0;  // the window has no legend line
  size_t i = 0;
  while (!EditRow(ctx, i)) {
  }
  ui.legendRow = legendRow;
  if (ui.mouseButtons != 0) MouseHide(ui);
  SaveConfiguration(ctx.config);
  // This copy was taken before the menu was drawn, so the menu vanishes too; RunEntry draws it
  // again and takes a new copy.
  RestoreScreen(ui, ctx.options.menuScreen);
  ctx.options.menuScreen.clear();
}

}  // namespace vel
