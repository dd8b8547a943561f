#include "startup/main_loop.h"

#include "platform/run_time_error.h"
#include "ui/input.h"

namespace vel {

void MainLoop(App& app) { EndOfProgram(app); }

void EndOfProgram(App& app) {
  Ui& ui = app.ui;
  if (ui.mouseButtons != 0) MouseHide(ui);
  Color(ui, 7, 0);
  RestoreScreen(ui, app.start.userScreen);
  app.start.userScreen.clear();
  Locate(ui, app.start.startCursorRow, app.start.startCursorColumn);
  FlushKeyboard(ui);
  throw ProgramEnd{0};
}

}  // namespace vel
