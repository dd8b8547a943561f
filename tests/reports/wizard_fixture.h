// Scenario helpers of the report wizard: run it (or one of its windows) on
// a script until it ends or waits with the script used up.
#pragma once
#include "platform/core/scripted_io.h"
#include "reports/print_menu.h"
#include "reports/report_fixture.h"
#include "support/test_keys.h"

namespace vel::test {

// True when the call returned; false when it was left waiting for input
// with the script used up (the screen then shows where it waits).
template <typename F>
bool RunsToEnd(F&& f) {
  try {
    f();
  } catch (const ScriptExhausted&) {
    return false;
  }
  return true;
}

inline bool RunWizard(ReportFixture& f) {
  ReportState& rs = f.app().reports;
  return RunsToEnd([&] { PrintMenu(ReportsOf(f.app()), f.keys(), rs.rangeFrom, rs.rangeTo); });
}

// Ten contacts "Name02" ... "Name11" in entries 2 to 11.
inline std::vector<Contact> TenContacts() {
  std::vector<Contact> list;
  for (int i = 2; i <= 11; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    list.push_back({"", "Name" + n, "", "Street " + n, "", "City", "ST", "12345", "", "", "", ""});
  }
  return list;
}

}  // namespace vel::test
