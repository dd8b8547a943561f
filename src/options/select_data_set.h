// The file selection: the catalogue shown as a pick list, from which the user
// opens another data set or creates a new one.
#pragma once
#include <cstdint>

#include "options/options_context.h"

namespace vel {

// Shows the catalogue with the check mark on currentFileNumber. Choosing an
// entry opens its data set; choosing "** Create a NEW File **" asks for a
// description and creates and opens a new, empty data set. currentFileNumber
// becomes the number of the data set opened; after Esc nothing changes. A new
// data set that would need a number above 999 is refused with the alarm and
// the list is shown again.
void SelectDataSet(const OptionsContext& ctx, int16_t& currentFileNumber);

}  // namespace vel
