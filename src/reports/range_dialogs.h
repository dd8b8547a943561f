// The two dialogs behind the range menu. Report Range picks a first and a
// last name in list order; Select Names steps through the names and ticks
// the ones to print. Both work on key entry indexes, never on records, and
// both save the screen they cover and put it back.
#pragma once
#include <cstdint>

#include "reports/report_context.h"

namespace vel {

enum class DialogResult { Accepted, Cancelled };

// Report Range. Opens on the whole list (From entry 2, To the last contact
// or 2) and keeps 2 <= from <= to <= max(LastEntry, 2) after every pass.
// Sets from and to also when cancelled.
DialogResult RangeDialog(const ReportContext& ctx, const KeyList& keys, int16_t& from, int16_t& to);

// Select Names. Clears SelectMarks at every opening; the ticks stay after it.
DialogResult SelectNamesDialog(const ReportContext& ctx, const KeyList& keys);

}  // namespace vel
