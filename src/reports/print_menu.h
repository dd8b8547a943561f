// The report wizard: report type, which contacts, where to, test patterns,
// and the report. Every step after the first can go back; only the first
// ends the wizard without printing. The caller saves and restores the whole
// screen around the call; the wizard puts back what its inner windows cover.
#pragma once
#include <cstdint>

#include "reports/report_context.h"

namespace vel {

// rangeFrom and rangeTo are the caller's (kept between calls); only the
// Report Range dialog writes them.
void PrintMenu(const ReportContext& ctx, const KeyList& keys, int16_t& rangeFrom, int16_t& rangeTo);

}  // namespace vel
