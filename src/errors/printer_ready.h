// The printer test: before a report is printed, one empty line goes to the
// chosen output. When it does not take it, a message with Retry and Cancel
// stays until the user answers.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/files/output_channel.h"
#include "ui/ui_state.h"

namespace vel {

inline constexpr int16_t kPrinterTookLine = 0, kPrinterCancelled = 27;

// Writes CR LF to output (the channel the caller opened for the report).
// Returns 0 as soon as a test line is taken; 27 when the user cancels. port
// names the output in the message ("LPT1:", or the text file's name). Every
// run-time error of the test write counts as "not ready".
int16_t PrinterReady(Ui& ui, OutputChannel& output, std::string_view port);
// The same message for an output that failed otherwise (a spooler that
// refused the job): true for Retry, false for Cancel.
bool PrinterRetryChosen(Ui& ui, std::string_view port);

}  // namespace vel
