// What the report wizard keeps: its choices while the user goes back and
// forth, the ticks of Select Names, the name range, the saved screens and the
// report channel, which stays open after a report until the next one opens
// or all files are closed.
#pragma once
#include <cstdint>
#include <vector>

#include "reports/report_channel.h"
#include "ui/screen_toolkit.h"

namespace vel {

struct ReportState {
  char reportType = 'S';  // ReportType: "S", "1", "2", "R" or "P"
  char rangeMode = 'A';   // RangeMode: "A" all, "S" selected, "R" range
  // RangeFrom, RangeTo: key entry indexes, zero at program start, written
  // only by Report Range. The options menu hands them to PrintMenu.
  int16_t rangeFrom = 0, rangeTo = 0;
  // SelectMarks: 1 for a ticked entry, indexes 0 up to the last one Select
  // Names can reach; cleared every time it opens.
  std::vector<int16_t> selectMarks;
  ScreenCopy menuScreen;      // under the range menu
  ScreenCopy dialogScreen;    // under each later window
  ScreenCopy printingScreen;  // under the Printing window
  ReportChannel channel;      // ReportChannel
};

}  // namespace vel
