#include "errors/printer_ready.h"

#include <string>

#include "platform/core/run_time_error.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {

constexpr int kTop = 12, kLeft = 24, kBottom = 18, kRight = 58;

// The number of the error the test line met, 0 when it was taken.
int TestLine(OutputChannel& output) {
  try {
    output.Write("\r\n");
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

void DrawMessage(Ui& ui, std::string_view port) {
  Color(ui, ui.scheme.text, ui.scheme.back);
  DrawWindow(ui, kTop, kLeft, kBottom, kRight, "!ERROR!");
  // A report file is named as typed: the directory it lies in would run the
  // message out of the window.
  const std::string_view name = port.substr(port.rfind('/') + 1);
  PrintAt(ui, 14, 26, "Printer (" + std::string(name) + ") is not ready");
  PrintLine(ui, "");
  PrintAt(ui, 16, 29, std::string("[") + char(glyph::kCheck) + "] Retry    [Esc] Cancel ");
}

// One poll for an answer: the code of a typed key's first character; a left
// press gives the character under it, the close mark as Esc and the check
// mark as Enter; a right press is Esc. 0 when there was nothing.
int PollAnswer(Ui& ui) {
  const Key k = ReadKey(ui);
  if (!k.IsNone()) return k.kind == Key::Ordinary ? k.code : 0;
  if (ui.mouseButtons == 0) return 0;
  const PressInfo left = MouseLeftPresses(ui);
  if (left.count > 0) {
    const int code = CharAt(ui, left.row, left.column);
    if (code == glyph::kCloseMark) return keys::kEsc;
    if (code == glyph::kCheck) return keys::kEnter;
    return code;
  }
  if (MouseRightPresses(ui).count > 0) return keys::kEsc;
  return 0;
}

// Shows the message until Esc or Enter; restores the screen under it.
int AskRetry(Ui& ui, std::string_view port) {
  ScreenCopy under = SaveScreen(ui);
  PlayRisingSweep(ui);
  DrawMessage(ui, port);
  if (ui.mouseButtons != 0) {
    MouseColumnRange(ui, kLeft, kRight);
    MouseRowRange(ui, kTop, kBottom);
    MouseShow(ui);
  }
  FlushKeyboard(ui);
  int code = 0;
  while (code != keys::kEsc && code != keys::kEnter) code = PollAnswer(ui);
  if (ui.mouseButtons != 0) MouseHide(ui);
  RestoreScreen(ui, under);
  return code;
}

}  // namespace

bool PrinterRetryChosen(Ui& ui, std::string_view port) { return AskRetry(ui, port) != keys::kEsc; }

int16_t PrinterReady(Ui& ui, OutputChannel& output, std::string_view port) {
  while (TestLine(output) != 0)
    if (AskRetry(ui, port) == keys::kEsc) return kPrinterCancelled;
  return kPrinterTookLine;
}

}  // namespace vel
