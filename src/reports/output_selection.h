// Where a report goes: the Output Selection menu, the file name prompt with
// its overwrite question, the opening of the report channel with the
// printer test, and the Printing window.
#pragma once
#include <optional>
#include <string>

#include "reports/report_context.h"

namespace vel {

// "1" (LPT1), "2" (LPT2), "3" (a file), or "E" to go back.
char OutputSelection(const ReportContext& ctx);

// The full name of a usable report file (created empty when it was new), or
// nothing when the user pressed Esc.
std::optional<std::string> AskFileName(const ReportContext& ctx);

// Opens the report channel for the choice ("1", "2", or "3" with the full
// file name), closing the one left open, and runs the printer test on it.
// False when the user cancelled at the not-ready message.
bool OpenReportChannel(const ReportContext& ctx, char choice, const std::string& fileName);

// The Printing window: the test-pattern question for label and card stock,
// then the report; at its end the report is handed over.
void PrintingWindow(const ReportContext& ctx, const KeyList& keys, int rangeFrom, int rangeTo);

// Closes the report channel (all files are closed at every activation and at
// the end of the program). Nothing when none is open.
void CloseReportChannel(ReportState& rs);

}  // namespace vel
