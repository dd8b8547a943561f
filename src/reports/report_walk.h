// The report walk: the chosen contacts in key list order, each in the layout
// of the report type, to the report channel.
#pragma once
#include <cstdint>

#include "reports/report_context.h"

namespace vel {

// LastEntry: the index of the last contact of the key list (1 with no
// contact, 800 when entries 2 to 800 are all taken). The first entry from 2
// upward whose 33 characters are all blanks ends the contacts.
int LastEntry(const KeyList& keys);

// PrintReport: entries RangeFrom to RangeTo for a Range report, else 2 to
// LastEntry, skipping unticked ones for a Selected report and those whose
// record number is below 2. Shows each contact's last name at row 14,
// column 23; Esc between two contacts stops the walk.
void PrintReport(const ReportContext& ctx, const KeyList& keys, int rangeFrom, int rangeTo);

}  // namespace vel
