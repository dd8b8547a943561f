#include "browse/name_details_capacity.h"

#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {
constexpr int64_t kFirmMs = 3000, kUntilKeyMs = 5000;
}

void ShowCapacityMessage(Ui& ui) {
  const ScreenCopy under = SaveScreen(ui);
  // The message has no colours of its own: the form's frame colour reads well
  // in both looks.
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 9, 15, 12, 70, "");
  PlayBeep(ui);
  PlayBeep(ui);
  PrintAt(ui, 10, 24, "MAXIMUM NUMBER OF NAMES REACHED.");
  PrintAt(ui, 11, 20, "You Must Delete Names Before Adding New Records");
  ui.io->Pause(kFirmMs);
  ui.io->WaitForKey(kUntilKeyMs);
  RestoreScreen(ui, under);
}

}  // namespace vel
