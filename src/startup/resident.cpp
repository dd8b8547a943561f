#include "startup/resident.h"

#include "errors/error_handler.h"
#include "platform/core/run_time_error.h"
#include "ui/sounds.h"

namespace vel {

bool ResidentMode(const App& app) { return !app.start.noResident && app.resident.layer != nullptr; }

std::string AlreadyResidentMessage(const StartupState& st) {
  return st.productName + " is already installed.  Press " + st.hotKeyText + " to activate it.\n";
}

std::string InstalledMessage(const StartupState& st) {
  return st.productName + " is installed.  Press " + st.hotKeyText + " to activate it.\n";
}

void InstallationCheck(App& app) {
  if (!ResidentMode(app)) return;
  ResidentLayer& layer = *app.resident.layer;
  layer.SetHotKey(std::string_view(kHotKeySpec, sizeof kHotKeySpec));
  if (layer.FindRunningCopy() == RunningCopy::None) return;
  PlayAlarm(app.ui);
  app.io().WriteNormal(AlreadyResidentMessage(app.start));
  throw ProgramEnd{0};
}

bool GoToSleep(App& app) {
  ResidentLayer& layer = *app.resident.layer;
  const bool goingResident = layer.Phase() == ResidentPhase::Starting;
  try {
    return layer.Sleep(app.ui.io) == WokenBy::CopyAsked;
  } catch (const ProgramEnd& end) {
    // The starting process ends and the copy lives on: the shell's screen
    // keeps a line that says so, once the title box has gone with the
    // alternate screen.
    if (goingResident && end.status == 0) app.io().WriteNormal(InstalledMessage(app.start));
    throw;
  }
}

void EndResidentCopy(App& app) {
  if (app.resident.layer->EndResident() == Removal::Removed) throw ProgramEnd{0};
  app.loop.uninstallRequested = false;
}

void UncaughtError(App& app, int number, long address, std::string_view detail) {
  ResidentLayer* layer = app.resident.layer;
  if (layer == nullptr || layer->Phase() == ResidentPhase::Starting)
    ModuleErrorHandler(app.ui, number, address, detail);
  // Resident: the window is shown, and the end is the layer's.
  ShowErrorWindow(app.ui, number, address, detail);
  layer->ShowUncaughtError(number, address);
  if (layer->EndResident() == Removal::Removed) throw ProgramEnd{kErrorExitStatus};
  app.loop.uninstallRequested = false;
}

}  // namespace vel
