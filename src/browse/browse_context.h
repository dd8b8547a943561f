// What the list screen and the screens opened from it (the name details
// form, the deletion question) work on: the screen, the list's own state,
// the data set shown and the configuration record's settings.
#pragma once
#include "browse/list_state.h"
#include "store/config_record.h"
#include "store/data_set.h"
#include "ui/ui_state.h"

namespace vel {

struct BrowseContext {
  Ui& ui;
  ListState& list;
  DataSet& data;
  const ConfigRecord& config;
};

}  // namespace vel
