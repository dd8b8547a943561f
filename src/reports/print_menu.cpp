/*
 * Runs the report wizard as a loop over states, where each window's answer picks the next state.
 * The report type and range mode are stored in the shared report state as soon as they are chosen,
 * while the range limits live in the caller's variables and are handed on at printing time. Both
 * printer choices and the file choice end in PrintTo, which alone leads to Done.
 */
#include "reports/print_menu.h"

#include <optional>
#include <string>

#include "reports/output_selection.h"
#include "reports/range_dialogs.h"
#include "reports/report_menus.h"

namespace vel {

namespace {

// Each state is one window; "back" enters a state anew.
enum class Step { ReportType, Range, ReportRange, SelectNames, Output, FileName, Done };

Step AfterDialog(DialogResult r) { return r == DialogResult::Accepted ? Step::Output : Step::Range; }

// 'E' returns before rangeMode is written, so backing out keeps the earlier mode. 'A' needs no
// dialog and goes straight to Output.
Step AfterRangeMenu(const ReportContext& ctx) {
  const char key = RangeMenu(ctx);
  if (key == 'E') return Step::ReportType;
  ctx.reports.rangeMode = key;
  if (key == 'S') return Step::SelectNames;
  if (key == 'R') return Step::ReportRange;
  return Step::Output;
}

// Opens the channel; when the printer test passes, prints. The wizard then
// ends; a cancelled test goes back to Output Selection.
Step PrintTo(const ReportContext& ctx, const KeyList& keys, char choice, const std::string& fileName, int from,
             int to) {
  if (!OpenReportChannel(ctx, choice, fileName)) return Step::Output;
  PrintingWindow(ctx, keys, from, to);
  return Step::Done;
}

}  // namespace

void PrintMenu(const ReportContext& ctx, const KeyList& keys, int16_t& rangeFrom, int16_t& rangeTo) {
  ReportState& rs = ctx.reports;
  Step step = Step::ReportType;
  while (step != Step::Done) {
    switch (step) {
      case Step::ReportType: {
        const char key = ReportTypeMenu(ctx);
        if (key == 'E') return;
        rs.reportType = key;
        step = Step::Range;
        break;
      }
      case Step::Range: step = AfterRangeMenu(ctx); break;
      case Step::ReportRange: step = AfterDialog(RangeDialog(ctx, keys, rangeFrom, rangeTo)); break;
      case Step::SelectNames: step = AfterDialog(SelectNamesDialog(ctx, keys)); break;
      case Step::Output: {
        const char choice = OutputSelection(ctx);
        if (choice == 'E') step = Step::Range;
        else if (choice == '3') step = Step::FileName;
        else step = PrintTo(ctx, keys, choice, {}, rangeFrom, rangeTo);
        break;
      }
      case Step::FileName: {
        const std::optional<std::string> name = AskFileName(ctx);
        // A printer test cancelled here leads to Output, not back to the name prompt, so the file
        // has to be chosen again.
        step = name ? PrintTo(ctx, keys, '3', *name, rangeFrom, rangeTo) : Step::Output;
        break;
      }
      case Step::Done: break;
    }
  }
}

}  // namespace vel
