// The parts of the App that each subsystem's screens work on, handed to them
// by start-up, which alone holds the App.
#pragma once
#include "browse/browse_context.h"
#include "startup/app_state.h"

namespace vel {

inline BrowseContext BrowseOf(App& app) { return {app.ui, app.list, app.data, app.config.record}; }

}  // namespace vel
