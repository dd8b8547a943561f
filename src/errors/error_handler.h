// The module error handler: the last stop of every run-time error that no
// screen catches itself. It shows the error window with the error number and
// the place of the error, and ends the program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_state.h"

namespace vel {

inline constexpr int kErrorExitStatus = 1;

// Draws the error window (rows 10 to 14, columns 15 to 65), sounds the alarm,
// presents the screen and gives the display back; then the window's rows go
// to the user's own screen in their colours, so that it stays in sight above
// the shell prompt. detail, when given, is what failed in the system's words
// (a file's name and the reason): one line on standard error after the
// window, "vellamor: " and the detail, its control bytes escaped.
void ShowErrorWindow(Ui& ui, int number, long address, std::string_view detail = {});
// ShowErrorWindow, then the end: ProgramEnd{kErrorExitStatus}.
[[noreturn]] void ModuleErrorHandler(Ui& ui, int number, long address, std::string_view detail = {});

// The window's rows as they stand on the screen, one text line each: rows
// 10 to 15 (the last is the shadow's), blank outside the window, trailing
// blanks dropped.
std::string ErrorWindowText(const TextScreen& screen);
// The same rows with their attributes, columns 1 to 14 blank in light grey
// on black, the shadow's row empty.
std::vector<NormalRow> ErrorWindowRows(const TextScreen& screen);

}  // namespace vel
