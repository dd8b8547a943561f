#include "reports/report_walk.h"

#include <algorithm>

#include "reports/report_layouts.h"
#include "ui/input.h"

namespace vel {

namespace {

// Long work that never waits shows its progress at least this often.
constexpr int64_t kProgressShowMs = 50;

struct Walk {
  int first = 2, last = 1;
};

Walk WalkOf(const ReportState& rs, const KeyList& keys, int rangeFrom, int rangeTo) {
  if (rs.rangeMode == 'R') return {std::max(rangeFrom, 2), std::min(rangeTo, kMaxNames)};
  return {2, LastEntry(keys)};
}

// Whether entry i is printed: ticked (for a Selected report) and holding a
// record number of 2 or more.
bool Chosen(const ReportState& rs, const KeyList& keys, int i) {
  if (rs.rangeMode == 'S') {
    if (i < 0 || i >= static_cast<int>(rs.selectMarks.size()) || rs.selectMarks[i] != 1) return false;
  }
  return RecordNumberOf(keys, i) >= 2;
}

PrintColumn ReadColumn(const ReportContext& ctx, const KeyList& keys, int i) {
  ReadRecord(ctx.data, RecordNumberOf(keys, i));
  return PrepareColumn(ctx.data.record, ctx.config.PhoneFormat() == 'Y');
}

void ShowProgress(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  Color(ui, ui.scheme.text, ui.scheme.back);
  PrintAt(ui, 14, 23, GetField(ctx.data.record, Field::LastName).substr(0, 20));
}

// Esc typed since the last contact stops the walk. The key is only taken
// when one is there: an empty poll here must not count as waiting.
bool EscTyped(const ReportContext& ctx) {
  if (!ctx.ui.io->KeyPending()) return false;
  return ReadKey(ctx.ui).Is(keys::kEsc);
}

}  // namespace

int LastEntry(const KeyList& keys) {
  for (int i = 2; i <= kMaxNames; ++i)
    if (keys.Entry(i).find_first_not_of(' ') == std::string_view::npos) return i - 1;
  return kMaxNames;
}

void PrintReport(const ReportContext& ctx, const KeyList& keys, int rangeFrom, int rangeTo) {
  ReportState& rs = ctx.reports;
  ReportChannel& ch = rs.channel;
  const Walk w = WalkOf(rs, keys, rangeFrom, rangeTo);
  int rowCounter = 0;
  int64_t shownAt = ctx.ui.io->NowMs();
  for (int i = w.first; i <= w.last; ++i) {
    if (!Chosen(rs, keys, i)) continue;
    const PrintColumn c1 = ReadColumn(ctx, keys, i);
    ShowProgress(ctx);
    if (rs.reportType == '2') {
      int j = i + 1;
      while (j <= w.last && !Chosen(rs, keys, j)) ++j;
      i = j;
      const PrintColumn c2 = j <= w.last ? ReadColumn(ctx, keys, j) : PrintColumn{};
      WriteTwoColumns(ch, c1, c2, '2', rowCounter);
    } else if (rs.reportType == 'S') {
      WriteTwoColumns(ch, c1, PrintColumn{}, 'S', rowCounter);
    } else {
      WriteLabel(ch, c1, rs.reportType);
    }
    if (ctx.ui.io->NowMs() - shownAt >= kProgressShowMs) {
      ctx.ui.io->Present();
      shownAt = ctx.ui.io->NowMs();
    }
    if (EscTyped(ctx)) break;
  }
}

}  // namespace vel
