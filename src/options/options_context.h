// What the options menu and its windows work on: the screen, the menu's own
// state, the configuration file, the data set (the file selection opens
// another one), the report wizard's state, the program's directory (the
// catalogue and numbered data sets live there), what the About box shows,
// the catalogue's current file number and the un-install request.
#pragma once
#include <cstdint>
#include <string>

#include "options/options_state.h"
#include "options/title_box.h"
#include "reports/report_context.h"
#include "reports/report_state.h"
#include "store/config_file.h"
#include "store/data_set.h"
#include "ui/ui_state.h"

namespace vel {

struct OptionsContext {
  Ui& ui;
  OptionsState& options;
  ConfigFile& config;
  DataSet& data;
  ReportState& reports;
  const std::string& programDir;  // always ends in "/"
  int16_t& catalogueFileNumber;   // the data set the file selection marks
  bool& uninstallRequested;       // set by "Un-Install TSR"
  TitleFacts title;               // the About box
};

// What the report wizard opened from the menu works on. Its report type
// texts are group 5 of the menu's table.
inline ReportContext ReportsOf(const OptionsContext& ctx) {
  return {ctx.ui, ctx.reports, ctx.data, ctx.config.record, ctx.programDir, ctx.options.menuText.groups[4]};
}

}  // namespace vel
