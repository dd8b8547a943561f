// The wizard's two letter menus: the report type (keys upper-cased, the
// chosen line marked with a check mark) and the range (capital letters only).
#pragma once
#include "startup/app_state.h"

namespace vel {

// The report type, or "E" to end the wizard. The window stays on the screen
// with the chosen line marked.
char ReportTypeMenu(App& app);
// "A", "S", "R", or "E" to go back. Restores the screen it covered.
char RangeMenu(App& app);

}  // namespace vel
