#include "startup/main_loop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "browse/confirm_delete.h"
#include "browse/list_screen.h"
#include "browse/name_details.h"
#include "errors/unnamed_records_notice.h"
#include "options/options_menu.h"
#include "platform/core/numeric_value.h"
#include "platform/core/run_time_error.h"
#include "reports/output_selection.h"
#include "startup/app_contexts.h"
#include "startup/resident.h"
#include "store/configuration.h"
#include "store/data_set.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {

// Step 1 of a pass: the data file, the configuration file, the catalogue and
// a report output left open.
void CloseAllFiles(App& app) {
  CloseDataSet(app.data);
  CloseConfiguration(app.config);
  CloseRecordFile(app.options.catalogueFile);
  CloseReportChannel(app.reports);
}

// Step 2 of a pass, in resident mode: the pass sleeps until the hot key or a
// starting copy's question; true for a question. Without a resident-service layer
// there is nothing to sleep in and the run is a non-resident one.
bool SleepUntilActivation(App& app) {
  if (ResidentMode(app)) return GoToSleep(app);
  app.start.noResident = true;
  return false;
}

// The extension of a numbered data set: FileId, a number 1 to 999 in three
// digits. It becomes part of a path, so only those three digits ever do.
std::string NumberedExtension(const std::string& fileId) {
  const double n = RoundHalfEven(NumericValue(fileId));
  if (!(n >= 1 && n <= 999)) return {};
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(n));
  return digits;
}

// Steps 4 and 5: the files of the data set named by the command line (a data
// set chosen in the catalogue last time is not kept) and the one
// configuration file of all data sets.
void SetFileNames(App& app) {
  LoopState& loop = app.loop;
  if (loop.dataDir.empty()) loop.dataDir = app.start.programDir;
  const std::string ext = NumberedExtension(app.start.commandTail);
  loop.keyFileName = loop.dataDir + (ext.empty() ? "VELLAMOR.KEY" : "VELLKEYS." + ext);
  loop.dataFileName = loop.dataDir + (ext.empty() ? "VELLAMOR.DAT" : "VELLDATA." + ext);
  loop.configFileName = loop.dataDir + "VELLAMOR.CFG";
}

// Step 10: the list again and again, each choice carried out, until Leave or
// an un-install.
void ActionLoop(App& app) {
  Ui& ui = app.ui;
  for (;;) {
    FlushKeyboard(ui);
    const ListResult result = ListScreen(BrowseOf(app));
    if (ui.mouseButtons != 0) MouseFlush(ui);
    switch (result.action) {
      case ListAction::Leave: return;
      case ListAction::Insert: NameDetails(BrowseOf(app), EditMode::Add); break;
      case ListAction::Select: NameDetails(BrowseOf(app), EditMode::Change, result.index); break;
      case ListAction::Delete: ConfirmDelete(BrowseOf(app), result.index); break;
      case ListAction::Menu:
        OptionsMenu(OptionsOf(app));
        if (app.loop.uninstallRequested) return;
        break;
      case ListAction::None: break;
    }
  }
}

// Steps 3 to 10. A terminal that goes away ends the activation as Leave
// would (true then): the program ends in non-resident mode, sleeps again resident.
bool Activation(App& app) {
  Ui& ui = app.ui;
  try {
    app.start.userScreen = SaveScreen(ui);
    SetFileNames(app);
    OpenDataSet(app.data, app.loop.dataFileName, app.loop.keyFileName);
    LoadConfiguration(app.config, app.loop.configFileName, app.ui);
    PlayChime(ui);
    app.loop.activationScreen = SaveScreen(ui);
    app.loop.activationCursorRow = static_cast<int16_t>(std::max(1, ui.screen().cursorRow));
    TellAboutUnnamedRecords(ui, app.data);
    ActionLoop(app);
  } catch (const TerminalGone&) {
    return true;
  }
  return false;
}

// Steps 12 and 13. Nothing is written: every change was saved when it was made.
void EndActivation(App& app) {
  Ui& ui = app.ui;
  RestoreScreen(ui, app.loop.activationScreen);
  app.loop.activationScreen.clear();
  Locate(ui, app.loop.activationCursorRow, 1);
  ui.screen().cursorVisible = true;
}

}  // namespace

void MainLoop(App& app) {
  for (;;) {
    CloseAllFiles(app);
    // A starting copy's question is answered by steps 12 to 14.
    const bool request = !app.start.noResident && SleepUntilActivation(app);
    if (!request) Activation(app);
    EndActivation(app);
    // Resident, a terminal that went away (a pop-up closed by force) ends
    // the activation as Leave does, and the copy sleeps again.
    if (app.loop.uninstallRequested || app.start.noResident) EndOfProgram(app);
  }
}

void EndOfProgram(App& app) {
  Ui& ui = app.ui;
  if (ui.mouseButtons != 0) MouseHide(ui);
  Color(ui, 7, 0);
  RestoreScreen(ui, app.start.userScreen);
  app.start.userScreen.clear();
  Locate(ui, app.start.startCursorRow, app.start.startCursorColumn);
  try {
    FlushKeyboard(ui);
  } catch (const TerminalGone&) {
    // Nothing is left to flush on a terminal that has gone.
  }
  // Resident, the end is EndResident; it returns when the layer refuses.
  if (ResidentMode(app)) return EndResidentCopy(app);
  throw ProgramEnd{0};
}

}  // namespace vel
