/*
 * Writes text and line ends to the output while tracking the column, which ChannelPadTo uses to
 * work out its blanks. On a printer, ChannelText gathers the item and its line ends and writes
 * them in one call.
 */
#include "reports/report_channel.h"

namespace vel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

int PrintableCount(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) n += c >= 32 ? 1 : 0;
  return n;
}

}  // namespace

bool ChannelIsOpen(const ReportChannel& ch) { return ch.out != nullptr; }

void ChannelText(ReportChannel& ch, std::string_view item) {
  if (!ch.printer) {
    ch.out->Write(item);
    ch.column += static_cast<int>(item.size());
    return;
  }
  std::string bytes;
  bytes.reserve(item.size() + 4);
  const int width = PrintableCount(item);
  // At column 70 an item of 15 starts a new line; an item of 81 starts where it is and breaks at
  // column 80.
  if (ch.column > 0 && ch.column + width > kPrinterWidth && width <= kPrinterWidth) {
    bytes += kLineEnd;
    ch.column = 0;
  }
  for (unsigned char c : item) {
    bytes += static_cast<char>(c);
    if (c < 32) continue;
    if (++ch.column == kPrinterWidth) {
      bytes += kLineEnd;
      ch.column = 0;
    }
  }
  ch.out->Write(bytes);
}

void ChannelLineEnd(ReportChannel& ch) {
  ch.out->Write(kLineEnd);
  ch.column = 0;
}

void ChannelLine(ReportChannel& ch, std::string_view item) {
  ChannelText(ch, item);
  ChannelLineEnd(ch);
}

// For column 44 it fills the line up to 43 characters, and a line already at 43 gets nothing.
void ChannelPadTo(ReportChannel& ch, int column) {
  if (ch.column > column - 1) ChannelLineEnd(ch);
  if (ch.column < column - 1) ChannelText(ch, std::string(static_cast<size_t>(column - 1 - ch.column), ' '));
}

}  // namespace vel
