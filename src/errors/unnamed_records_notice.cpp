/*
 * Warns about contact records that the key file does not list, unless the user was already told,
 * and shows the command to run. The notice stays until a key or mouse press, then the screen under
 * it returns.
 */
#include "errors/unnamed_records_notice.h"

#include <string>

#include "store/unnamed_records.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {
constexpr int kTop = 9, kLeft = 8, kBottom = 16, kRight = 73;

bool Answered(Ui& ui) {
  if (!ReadKey(ui).IsNone()) return true;
  return ui.mouseButtons != 0 && (MouseLeftPresses(ui).count > 0 || MouseRightPresses(ui).count > 0);
}
}  // namespace

void TellAboutUnnamedRecords(Ui& ui, DataSet& ds) {
  const UnnamedRecords unnamed = FindUnnamedRecords(ds);
  if (unnamed.count == 0 || unnamed.told) return;
  ScreenCopy under = SaveScreen(ui);
  PlayAlarm(ui);
  Color(ui, ui.scheme.text, ui.scheme.back);
  DrawWindow(ui, kTop, kLeft, kBottom, kRight, " Contacts Not in the Index ");
  const std::string count = std::to_string(unnamed.count);
  PrintAt(ui, 11, 10, count + (unnamed.count == 1 ? " record holds a contact" : " records hold contacts") +
                          " that the key file does not list.");
  PrintAt(ui, 12, 10, "To get them back, leave the program and run:");
  PrintAt(ui, 13, 12, RebuildCommandFor(ds));
  PrintAt(ui, 15, 10, "Press any key to go on.");
  if (ui.mouseButtons != 0) MouseShow(ui);
  // Keys typed before the notice was up must not dismiss it unread.
  FlushKeyboard(ui);
  while (!Answered(ui)) {
  }
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, under);
  // Noted only after the answer, so a notice cut short by an exception does not count as told.
  NoteUnnamedRecordsTold(ds, unnamed.fingerprint);
}

}  // namespace vel
