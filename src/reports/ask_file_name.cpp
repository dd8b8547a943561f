#include <string>

#include "platform/files/files.h"
#include "platform/files/report_file.h"
#include "reports/output_selection.h"
#include "reports/report_file_name.h"
#include "phone/phone_field.h"
#include "ui/input.h"
#include "ui/sounds.h"
#include "ui/text.h"

namespace vel {

namespace {

void DrawNameWindow(Ui& ui) {
  Color(ui, ui.scheme.frame, ui.scheme.back);
  DrawWindow(ui, 13, 21, 17, 60, " Output File Name ");
}

// The name prompt: the typed text, or nothing for Esc (also a press on the
// close mark). An empty answer asks again.
std::optional<std::string> TypedName(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  rs.dialogScreen = SaveScreen(ui);
  DrawNameWindow(ui);
  Color(ui, ui.scheme.hot, ui.scheme.back);
  PrintAt(ui, 15, 24, "File Name: ");
  ui.scheme.input = ui.scheme.text;
  if (ui.mouseButtons != 0) {
    MouseColumnRange(ui, 23, 23);
    MouseRowRange(ui, 13, 13);
    MouseShow(ui);
  }
  std::string typed;
  do {
    Locate(ui, 15, 36);
    Color(ui, ui.scheme.text, ui.scheme.back);
    typed = FieldEdit(ui, 'S', 8, "", ctx.config.PhoneFormat());
  } while (typed.empty() && ui.lastKey != keys::kEsc);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, rs.dialogScreen);
  rs.dialogScreen.clear();
  if (ui.lastKey == keys::kEsc) return std::nullopt;
  return typed;
}

// "File Exists!  Overwrite it?  Y/N": true for "Y". Only "Y" and "N" answer
// (typed in either case, or the character under a left press); the right
// button is "N"; Esc is dropped.
bool OverwriteWanted(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  rs.dialogScreen = SaveScreen(ui);
  ui.noCloseMark = true;
  DrawNameWindow(ui);
  Color(ui, ui.scheme.hot, ui.scheme.back);
  Locate(ui, 15, 23);
  PlayAlarm(ui);
  Print(ui, "File Exists!  Overwrite it?  Y/N ");
  const bool mouse = ui.mouseButtons != 0;
  if (mouse) {
    MouseColumnRange(ui, 52, 54);
    MouseRowRange(ui, 15, 15);
    MouseShow(ui);
  }
  int key = 0;
  while (key != 'Y' && key != 'N') {
    const Key k = ReadKey(ui);
    key = k.kind == Key::Ordinary ? UpperCaseChar(k.code) : 0;
    if (k.IsNone() && mouse && MouseRightPresses(ui).count > 0) key = 'N';
    if (k.IsNone() && key == 0 && mouse) {
      const PressInfo left = MouseLeftPresses(ui);
      if (left.count > 0) key = CharAt(ui, left.row, left.column);
    }
  }
  if (mouse) MouseHide(ui);
  RestoreScreen(ui, rs.dialogScreen);
  rs.dialogScreen.clear();
  return key == 'Y';
}

}  // namespace

std::optional<std::string> AskFileName(const ReportContext& ctx) {
  const std::string& dir = ctx.programDir;
  for (;;) {
    const std::optional<std::string> typed = TypedName(ctx);
    if (!typed) return std::nullopt;
    const std::string name = ReportFileName(*typed);
    if (name.size() > kMaxReportFileName) continue;
    // A name that could reach outside the program's directory, or that
    // stands for other files, can never be created.
    if (IsUsableFileName(name)) {
      const std::string existing = FindFile(dir, name);
      if (!existing.empty()) {
        if (OverwriteWanted(ctx)) return existing;
        continue;
      }
      if (CreateEmptyFile(dir + name)) return dir + name;
    }
    PlayAlarm(ctx.ui);
  }
}

}  // namespace vel
