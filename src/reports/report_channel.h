// The report channel: the one output of the reports. It keeps the current
// column (characters written since the last line end) for the column
// padding of the two-column layouts. Line ends are CR LF.
//
// A printer channel ends its lines at 80 columns: a text item that would
// pass column 80 starts on a new line (unless the item alone is longer than
// 80), and a printable character that fills column 80 is followed by a line
// end at once. Characters below 32 take no column. A file channel has no
// line width.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/printer.h"

namespace vel {

inline constexpr int kPrinterWidth = 80;

struct ReportChannel {
  std::unique_ptr<ReportOutput> out;  // empty: no channel open
  std::string name;                    // "LPT1:", "LPT2:" or the full file name
  bool printer = false;
  int column = 0;
};

bool ChannelIsOpen(const ReportChannel& ch);
// One text item, in the PC character set as stored.
void ChannelText(ReportChannel& ch, std::string_view item);
void ChannelLineEnd(ReportChannel& ch);
// A text item followed by a line end.
void ChannelLine(ReportChannel& ch, std::string_view item);
// Blanks until the next character lands in the given column; when the line
// is already past the column before it, the line is ended first and the new
// line gets the blanks.
void ChannelPadTo(ReportChannel& ch, int column);

}  // namespace vel
