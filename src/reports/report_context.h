// What the report wizard works on: the screen, its own state, the data set
// whose records it prints, the configuration record's phone format, the
// program's directory (where report files are made) and the report type
// texts of the menu table, which the options menu fills before the wizard.
#pragma once
#include <string>
#include <vector>

#include "reports/report_state.h"
#include "store/config_record.h"
#include "store/data_set.h"
#include "ui/ui_state.h"

namespace vel {

struct ReportContext {
  Ui& ui;
  ReportState& reports;
  DataSet& data;
  const ConfigRecord& config;
  const std::string& programDir;              // always ends in "/"
  const std::vector<std::string>& typeTexts;  // the five report type lines
};

}  // namespace vel
