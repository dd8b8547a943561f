#include "options/select_data_set.h"

#include <optional>
#include <string>

#include "errors/unnamed_records_notice.h"
#include "platform/core/numeric_value.h"
#include "store/catalogue.h"
#include "store/data_set.h"
#include "phone/phone_field.h"
#include "ui/input.h"
#include "ui/pick_list.h"
#include "ui/sounds.h"

namespace vel {

namespace {

void SetCatalogueColours(Ui& ui) {
  if (!IsColourDisplay(ui)) return;  // black and white keeps the colours in force
  Scheme& s = ui.scheme;
  s.frame = 9;
  s.accent = 0;
  s.hot = 4;
  s.back = 7;
  s.text = 1;
  s.input = 1;
}

// Opens the catalogue and builds the list; a long catalogue takes a while,
// so the " WAIT " notice stands in the corner meanwhile.
CatalogueList ReadCatalogue(const OptionsContext& ctx, int current) {
  Ui& ui = ctx.ui;
  RecordFile& f = ctx.options.catalogueFile;
  OpenCatalogue(f, ctx.programDir);
  const bool notice = CatalogueRecordCount(f) > kWaitNoticeAbove;
  ScreenCopy under;
  if (notice) {
    under = SaveScreen(ui);
    Color(ui, ui.scheme.hot + 16, ui.scheme.back);
    PrintAt(ui, 1, 1, " WAIT ");
    ui.io->Present();  // nothing waits while the list is built
  }
  CatalogueList list = BuildCatalogueList(f, ctx.programDir, current);
  if (notice) RestoreScreen(ui, under);
  return list;
}

// The description of a new data set, or nothing when the user escaped.
std::optional<std::string> AskDescription(const OptionsContext& ctx) {
  Ui& ui = ctx.ui;
  const ScreenCopy under = SaveScreen(ui);
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 11, 18, 13, 64, " File Description ");
  Locate(ui, 12, 22);
  // The field has no legend line of its own: no legend zones while it edits.
  const int16_t legendRow = ui.legendRow, legendLeft = ui.legendLeft;
  ui.legendRow = 0;
  std::string value = FieldEdit(ui, 'S', kDescriptionWidth, "", ctx.config.record.PhoneFormat());
  ui.legendRow = legendRow;
  ui.legendLeft = legendLeft;
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, under);
  if (ui.lastKey == keys::kEsc) return std::nullopt;
  return value;
}

void OpenNumbered(const OptionsContext& ctx, int16_t& current, int number) {
  current = static_cast<int16_t>(number);
  const std::string& dir = ctx.programDir;
  OpenDataSet(ctx.data, dir + DataFileNameOf(number), dir + KeyFileNameOf(number));
  TellAboutUnnamedRecords(ctx.ui, ctx.data);
}

// True when a new data set was created and opened; false sends the user
// back to the list (Esc in the description, or no number left).
bool CreateNew(const OptionsContext& ctx, int16_t& current, int freeRecord) {
  if (freeRecord > kHighestFileNumber) {
    PlayAlarm(ctx.ui);
    return false;
  }
  const std::optional<std::string> description = AskDescription(ctx);
  if (!description) return false;
  const int number =
      CreateCatalogueEntry(ctx.options.catalogueFile, ctx.programDir, freeRecord, *description);
  if (number == 0) {
    PlayAlarm(ctx.ui);
    return false;
  }
  OpenNumbered(ctx, current, number);
  return true;
}

}  // namespace

void SelectDataSet(const OptionsContext& ctx, int16_t& currentFileNumber) {
  Ui& ui = ctx.ui;
  if (ui.mouseButtons != 0) {
    MouseFlush(ui);
    MouseHide(ui);
  }
  SetCatalogueColours(ui);
  const CatalogueList list = ReadCatalogue(ctx, currentFileNumber);
  for (;;) {
    const ScreenCopy under = SaveScreen(ui);
    const std::string chosen = PickList(ui, list.items);
    RestoreScreen(ui, under);
    if (chosen.empty()) break;
    // The list was built with the three digits of each number in columns 2-4.
    const int number = static_cast<int>(NumericValue(chosen.substr(1, 3)));
    if (number != kNewFileNumber) {
      OpenNumbered(ctx, currentFileNumber, number);
      break;
    }
    if (CreateNew(ctx, currentFileNumber, list.freeRecord)) break;
  }
  if (ui.mouseButtons != 0) MouseHide(ui);
}

}  // namespace vel
