// The parts of the App that each subsystem's screens work on, handed to them
// by start-up, which alone holds the App.
#pragma once
#include "browse/browse_context.h"
#include "options/options_context.h"
#include "options/title_box.h"
#include "startup/app_state.h"

namespace vel {

inline BrowseContext BrowseOf(App& app) { return {app.ui, app.list, app.data, app.config.record}; }

inline TitleFacts TitleOf(const StartupState& st) {
  return {st.productName, st.versionText, st.hotKeyText, !st.noResident};
}

inline OptionsContext OptionsOf(App& app) {
  return {app.ui, app.options, app.config, app.data, app.reports, app.start.programDir,
          app.catalogueFileNumber, app.loop.uninstallRequested, TitleOf(app.start)};
}

// The report wizard as the options menu opens it (the parts are the App's).
inline ReportContext ReportsOf(App& app) { return ReportsOf(OptionsOf(app)); }

}  // namespace vel
