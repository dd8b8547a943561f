#include "reports/hand_over.h"

#include "errors/printer_ready.h"
#include "platform/files/printer.h"

namespace vel {

namespace {
// How often a running hand-over is looked at. The wait shows the screen and
// keeps the keys typed meanwhile for the screen that comes next.
constexpr int64_t kHandOverPollMs = 50;
}  // namespace

void HandOverReport(const ReportContext& ctx) {
  ReportChannel& ch = ctx.reports.channel;
  ch.out->Finish();
  for (;;) {
    const HandOver state = ch.out->PollHandOver();
    if (state == HandOver::Done) return;
    if (state == HandOver::Refused) {
      if (!PrinterRetryChosen(ctx.ui, ch.name)) return;
      ch.out->Finish();
      continue;
    }
    ctx.ui.io->Pause(kHandOverPollMs);
  }
}

}  // namespace vel
