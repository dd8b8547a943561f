// The wizard's two letter menus: the report type (keys upper-cased, the
// chosen line marked with a check mark) and the range (capital letters only).
#pragma once
#include "reports/report_context.h"

namespace vel {

// The report type, or "E" to end the wizard. The window stays on the screen
// with the chosen line marked.
char ReportTypeMenu(const ReportContext& ctx);
// "A", "S", "R", or "E" to go back. Restores the screen it covered.
char RangeMenu(const ReportContext& ctx);

}  // namespace vel
