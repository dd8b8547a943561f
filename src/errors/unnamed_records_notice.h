// The notice, given once, that records of the open data set hold contacts
// no key entry names, and the command that gets them back.
#pragma once
#include "store/data_set.h"
#include "ui/ui_state.h"

namespace vel {

// Shows the notice when the data set has such records the user has not yet
// been told about, until a key or a press; then remembers it was shown.
void TellAboutUnnamedRecords(Ui& ui, DataSet& ds);

}  // namespace vel
