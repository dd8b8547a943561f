// Each report type for 799 contacts (a full data set) to a report file, the
// whole walk from the key list to the bytes on disk. Prints the median and
// the fastest of 21 runs per type; the target is under 20 ms each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/report_file.h"
#include "platform/core/scripted_io.h"
#include "reports/report_walk.h"
#include "startup/app_contexts.h"
#include "store/data_set.h"

using namespace vel;

namespace {

constexpr int kContacts = 799;
// An odd count leaves one middle run: once sorted, times[kRuns / 2] is times[10], with ten runs on
// either side.
constexpr int kRuns = 21;

// The moduli vary which optional fields are filled, so the reports meet both full and sparse
// contacts. Contact 0 gets a title, suite, nine-digit zip, second phone and second note; contact 1
// gets none of them. The mix repeats every 60 contacts.
void FillDataSet(App& app, const std::string& dir) {
  DataSet& ds = app.data;
  OpenDataSet(ds, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY");
  char buf[64];
  for (int i = 0; i < kContacts; ++i) {
    // r refers to the data set's one record buffer, which WriteRecord takes its data from, so it
    // is cleared before each contact is built.
    ContactRecord& r = ds.record;
    ClearRecord(r);
    std::snprintf(buf, sizeof buf, "Lastname%04d-Extended", i);
    SetField(r, Field::LastName, buf);
    SetField(r, Field::FirstName, "Firstname Middle");
    SetField(r, Field::Title, i % 3 == 0 ? "Dr." : "");
    SetField(r, Field::Street, "1234 Some Long Street Name Avenue");
    SetField(r, Field::Suite, i % 2 == 0 ? "Suite 100" : "");
    SetField(r, Field::City, "Springfield");
    SetField(r, Field::State, "IL");
    SetField(r, Field::Zip, i % 2 == 0 ? "627011234" : "62701");
    SetField(r, Field::Phone1, i % 2 == 0 ? "2175551234" : "   5551234");
    SetField(r, Field::Phone2, i % 4 == 0 ? "2175550000" : "");
    SetField(r, Field::Notes1, "A note that goes on for a while");
    SetField(r, Field::Notes2, i % 5 == 0 ? "Second note line" : "");
    // Records and key slots both start at 2: contact 0 goes to 2, contact 798 to 800.
    const int record = i + 2;
    WriteRecord(ds, record);
    PutKeyEntry(ds.keys, i + 2, BuildNamePart(r), GetField(r, Field::Phone1), record);
  }
  SortKeyList(ds.keys);
}

// The time covers creating the report file, the walk, Finish and destroying the file object.
double OneRun(App& app, const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  ReportChannel& ch = app.reports.channel;
  ch.out = std::make_unique<ReportFile>(path);
  ch.printer = false;
  // The channel is shared by all runs, so its column goes back to 0 before each report.
  ch.column = 0;
  PrintReport(ReportsOf(app), app.data.keys, 0, 0);
  ch.out->Finish();
  ch.out.reset();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/vel_bench_reports_XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) return 1;
  const std::string dir = std::string(tmpl) + "/";
  ScriptedIo io(0);
  // Declared after io, so app is destroyed first and its pointer to io never dangles.
  App app;
  app.ui.io = &io;
  app.config.record.bytes[57] = 'Y';
  FillDataSet(app, dir);
  std::printf("report walk, %d contacts to a file, %d runs each (target < 20 ms)\n", kContacts, kRuns);
  std::printf("%-8s %10s %10s %10s\n", "type", "median ms", "min ms", "bytes");
  for (char type : {'S', '1', '2', 'R', 'P'}) {
    app.reports.reportType = type;
    app.reports.rangeMode = 'A';
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) times.push_back(OneRun(app, dir + "BENCH.TXT"));
    std::sort(times.begin(), times.end());
    FILE* f = std::fopen((dir + "BENCH.TXT").c_str(), "rb");
    // The position at the end of the file is its size, here that of the type's last run.
    std::fseek(f, 0, SEEK_END);
    const long bytes = std::ftell(f);
    std::fclose(f);
    std::printf("%-8c %10.2f %10.2f %10ld\n", type, times[kRuns / 2], times[0], bytes);
  }
  CloseDataSet(app.data);
  (void)std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
