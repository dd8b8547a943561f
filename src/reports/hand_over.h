// The end of a report: its output gets the whole of it. A print spooler may
// take its time; while it does, the Printing window stays and the screen is
// live. A job the spooler refuses shows the printer's not-ready message:
// Retry hands the same report over again, Cancel goes back with nothing
// lost but the job.
#pragma once
#include "reports/report_context.h"

namespace vel {

// Waits for the spooler as long as it takes the job: an lp is never ended
// while it may still be taking it.
void HandOverReport(const ReportContext& ctx);

}  // namespace vel
