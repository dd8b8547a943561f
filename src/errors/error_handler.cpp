/*
 * Shows a run-time error in a window and ends the program by throwing ProgramEnd. The window is
 * drawn into the program's text screen and presented; after the display is released, its rows are
 * read back from that text screen and written to the user's own. TerminalGone is swallowed during
 * the alarm and the presenting, so the later steps still run.
 */
#include "errors/error_handler.h"

#include <string>

#include "platform/core/printable_text.h"
#include "platform/core/run_time_error.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {

constexpr int kTop = 10, kLeft = 15, kBottom = 14, kRight = 65;

// A terminal that has gone away cannot ring or show anything; the window's
// text still goes to the user's screen (or wherever standard output leads).
void SoundAlarm(Ui& ui) {
  try {
    PlayAlarm(ui);
  } catch (const TerminalGone&) {
  }
}

void PresentIfThere(Ui& ui) {
  try {
    ui.io->Present();
  } catch (const TerminalGone&) {
  }
}

void DrawErrorWindow(Ui& ui, int number, long address) {
  Color(ui, 7, 0);
  DrawWindow(ui, kTop, kLeft, kBottom, kRight, " VELLAMOR !ERROR! ");
  SoundAlarm(ui);
  Color(ui, 7, 0);
  // Address# starts at column 27, which leaves columns 24 to 26 for the number: three digits fit
  // before it.
  PrintAt(ui, 12, 17, "Error#    Address# ");
  Color(ui, 15, 0);
  PrintAt(ui, 12, 24, std::to_string(number));
  PrintAt(ui, 12, 36, std::to_string(address));
  Locate(ui, kBottom + 1, 1);
  PrintLine(ui, "");
}

}  // namespace

std::string ErrorWindowText(const TextScreen& screen) {
  std::string text;
  for (int row = kTop; row <= kBottom + 1; ++row) {
    std::string line;
    if (row <= kBottom)
      line = std::string(kLeft - 1, ' ') + screen.RowText(row).substr(kLeft - 1, kRight - kLeft + 1);
    const size_t last = line.find_last_not_of(' ');
    // A row without a last character shrinks to nothing; row 15 always does, since its line is
    // never filled.
    line.resize(last == std::string::npos ? 0 : last + 1);
    text += line + "\n";
  }
  return text;
}

std::vector<NormalRow> ErrorWindowRows(const TextScreen& screen) {
  std::vector<NormalRow> rows;
  for (int row = kTop; row <= kBottom + 1; ++row) {
    NormalRow r;
    if (row <= kBottom) {
      r.chars.assign(kLeft - 1, ' ');
      r.attrs.assign(kLeft - 1, static_cast<char>(AttributeOf(7, 0)));
      // Characters and attributes grow in step: 14 blanks and 51 window columns give 65 of each.
      for (int c = kLeft; c <= kRight; ++c) {
        r.chars += static_cast<char>(screen.CharAt(row, c));
        r.attrs += static_cast<char>(screen.AttrAt(row, c));
      }
    }
    rows.push_back(r);
  }
  return rows;
}

void ShowErrorWindow(Ui& ui, int number, long address, std::string_view detail) {
  DrawErrorWindow(ui, number, address);
  PresentIfThere(ui);
  ui.io->ReleaseDisplay();
  // This has to follow the release, because the rows are meant for the user's own screen.
  ui.io->WriteNormalRows(ErrorWindowRows(ui.screen()));
  if (!detail.empty()) ui.io->WriteErrorLine("vellamor: " + PrintableText(detail));
}

void ModuleErrorHandler(Ui& ui, int number, long address, std::string_view detail) {
  ShowErrorWindow(ui, number, address, detail);
  throw ProgramEnd{kErrorExitStatus};
}

}  // namespace vel
