// Helpers of the report tests: a data set of contacts in a private
// directory, a report channel that keeps its bytes in memory, and golden
// files of exact report bytes.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "options/menu_text.h"
#include "platform/files/printer.h"
#include "platform/core/run_time_error.h"
#include "startup/app_contexts.h"
#include "store/data_set.h"
#include "support/scripted_app.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vel::test {

using ReportDir = TempDir;

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A report output in memory. It can refuse its first writes, as a printer
// that is switched off would, with the given error.
struct MemoryOutput : ReportOutput {
  std::string* bytes;
  int refusals = 0;
  int refusalError = kErrDeviceTimeout;
  int finishes = 0;
  explicit MemoryOutput(std::string* sink) : bytes(sink) {}
  void Write(std::string_view b) override {
    if (refusals > 0) {
      --refusals;
      RaiseError(refusalError);
    }
    bytes->append(b);
  }
  void Finish() override { ++finishes; }
};

struct Contact {
  std::string first, last, title, street, suite, city, state, zip, phone1, phone2, notes1, notes2;
};

// An App on the scripted backend with a data set of the given contacts in a
// private program directory. Colours as the options menu sets them.
struct ReportFixture {
  ScriptedApp sa;
  ReportDir dir;
  std::string output;  // what a memory channel received

  explicit ReportFixture(const std::vector<Contact>& contacts, int mouseButtons = 3) : sa(mouseButtons) {
    App& app = sa.app;
    app.start.programDir = dir.path;
    app.ui.scheme = Scheme{1, 14, 15, 14, 12, 1};
    app.config.record.bytes[57] = 'Y';
    FillMenuText(app.options.menuText);  // as the options menu does before the wizard
    OpenDataSet(app.data, dir / "VELLAMOR.DAT", dir / "VELLAMOR.KEY");
    for (const Contact& c : contacts) Add(c);
  }
  App& app() { return sa.app; }
  Ui& ui() { return sa.app.ui; }
  ScriptedIo& io() { return sa.io; }
  TextScreen& screen() { return sa.io.screen; }
  const KeyList& keys() { return sa.app.data.keys; }
  void SetUsPhones(bool us) { sa.app.config.record.bytes[57] = us ? 'Y' : 'N'; }

  void Add(const Contact& c) {
    DataSet& ds = sa.app.data;
    int slot = 0, record = 0;
    ASSERT_TRUE(ReserveNew(ds, slot, record));
    ClearRecord(ds.record);
    const std::string* values[] = {&c.first, &c.last,  &c.title,  &c.street, &c.suite,  &c.city,
                                   &c.state, &c.zip,   &c.phone1, &c.phone2, &c.notes1, &c.notes2};
    for (int i = 0; i < kFieldCount; ++i) SetField(ds.record, static_cast<Field>(i), *values[i]);
    ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
  }

  // The report channel writes into output; returns the output for checks.
  MemoryOutput& UseMemoryChannel(bool printer) {
    auto out = std::make_unique<MemoryOutput>(&output);
    MemoryOutput& ref = *out;
    ReportChannel& ch = sa.app.reports.channel;
    ch.out = std::move(out);
    ch.printer = printer;
    ch.name = printer ? "LPT1:" : dir / "REPORT.TXT";
    ch.column = 0;
    return ref;
  }
};

// The contacts most report tests print: with and without title, suite,
// second phone and notes; 9- and 5-digit zip codes; 10- and 7-digit phones;
// a name long enough to push the second column of two-up labels; notes
// long enough to reach column 80 of a printer line. Eleven of them, so that
// the fifth and tenth blocks and an odd two-up count show.
inline std::vector<Contact> StandardContacts() {
  return {
      {"Ann", "Abbott", "Dr.", "12 Oak Street", "", "New York", "NY", "100011234", "2125551234", "", "", ""},
      {"Bob", "Baker", "", "400 Main Street, Building Seven, Floor 3", "Suite 200", "Springfield", "IL", "62701", "   5551234", "2175550000",
       "Call after five", "Prefers email"},
      {"Christopher Michael", "Carrington-Whitfield Smythe Vandenberg", "Rev", "1 Long Road", "", "Boston", "MA",
       "02108", "6175550101", "   5550102", "", ""},
      {"Dora", "Diaz", "", "5 Elm", "PO Box 9", "Austin", "TX", "73301", "", "", "", "Second line only"},
      {"Eve", "Evans", "Ms", "77 Pine", "", "Denver", "CO", "80202", "3035550177", "",
       "Meets at the corner cafe Fridays!", ""},
      {"Frank", "Foster", "", "8 Birch", "", "Miami", "FL", "33101", "3055550188", "", "", ""},
      {"Gina", "Garcia", "", "9 Cedar", "Apt 3", "Seattle", "WA", "981011111", "2065550199", "2065550100", "", ""},
      {"Hank", "Hill", "", "84 Rainey", "", "Arlen", "TX", "75001", "   5550111", "", "Propane and propane accessories, Arlen TX", ""},
      {"Ivy", "Irwin", "", "3 Ivy Lane", "", "Portland", "OR", "97201", "5035550122", "", "", ""},
      {"Jack", "Jones", "Mr", "10 Jay St", "", "Reno", "NV", "89501", "7755550133", "", "", ""},
      {"Kim", "Klein", "", "11 Kay Ave", "Unit B", "Omaha", "NE", "68102", "4025550144", "", "", ""},
  };
}

// The golden file tests/reports/golden/<name>; VEL_UPDATE_GOLDEN=1 writes
// it from the actual bytes instead of comparing.
inline void ExpectGolden(const std::string& name, const std::string& actual) {
  const char* src = std::getenv("VEL_SOURCE_DIR");
  const std::string path = std::string(src ? src : VEL_SOURCE_DIR) + "/tests/reports/golden/" + name;
  if (const char* update = std::getenv("VEL_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
    return;
  }
  const std::string expected = ReadBytes(path);
  ASSERT_FALSE(expected.empty()) << "no golden file " << path;
  if (expected == actual) return;
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const size_t lineStart = actual.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  ADD_FAILURE() << name << ": bytes differ from offset " << at << " (line "
                << std::count(actual.begin(), actual.begin() + static_cast<long>(from), '\n') + 1 << ")\n"
                << "expected: [" << expected.substr(from, 100) << "]\n"
                << "actual:   [" << actual.substr(from, 100) << "]";
}

// Lines of a report, split at CR LF.
inline std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(bytes.substr(at, end - at));
  if (at < bytes.size()) out.push_back(bytes.substr(at));
  return out;
}

}  // namespace vel::test
