// Scenario fixture for the list screen: an App on the scripted backend with a
// key list built in memory and the configuration switches the list reads.
#pragma once
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "browse/list_screen.h"
#include "platform/core/cp437.h"
#include "startup/app_contexts.h"
#include "store/config_record.h"
#include "support/scripted_app.h"
#include "support/test_keys.h"

namespace vel::test {

struct ListFixture {
  ScriptedApp a;

  explicit ListFixture(int mouseButtons = 3) : a(mouseButtons) {
    a.app.data.dataFileName = "/data/VELLAMOR.DAT";
    SetSwitch(cfg::kPhoneFormat, 'Y');
    SetSwitch(cfg::kShowSpeedIndex, 'Y');
    SetSwitch(cfg::kSoundsOn, 'Y');
  }

  void SetSwitch(int offset, char value) { a.app.config.record.bytes[offset] = value; }

  // Writes key entry i: name part, first telephone number, record number.
  void SetEntry(int i, const std::string& name, const std::string& phone, int record) {
    char buf[48];  // room for any int: only the first 33 bytes are kept
    std::snprintf(buf, sizeof buf, "%-20.20s%-10.10s%3d", name.c_str(), phone.c_str(), record);
    std::copy(buf, buf + 33, a.app.data.keys.EntryData(i));
  }
  // n contacts in entries 2 to n + 1, in key order: "Contact 0001" and so on.
  void AddContacts(int n) {
    for (int k = 1; k <= n; ++k) {
      char name[24];
      std::snprintf(name, sizeof name, "Contact %04d", k);
      SetEntry(k + 1, name, "5551230000", k + 1);
    }
  }
  // Names in entries 2 upward, in the order given.
  void AddNames(const std::vector<std::string>& names) {
    for (size_t k = 0; k < names.size(); ++k) SetEntry(int(k) + 2, names[k], "", int(k) + 2);
  }

  ScriptedIo& io() { return a.io; }
  ListState& list() { return a.app.list; }
  ListResult Run() { return ListScreen(BrowseOf(a.app)); }

  // Key presses written as they are read by the list.
  ScriptedIo& Keys(std::initializer_list<Key> ks) {
    for (Key k : ks) a.io.Type(k);
    return a.io;
  }

  int Clicks() const {
    int n = 0;
    for (const auto& s : a.io.TonesOnly()) n += s.hz == 100;
    return n;
  }
  int Beeps() const {
    int n = 0;
    for (const auto& s : a.io.sounds) n += s.kind == SoundEvent::BellKind;
    return n;
  }
  // Columns from..to of a row of the screen as last presented, as UTF-8.
  std::string Shown(int row, int from = 22, int to = 59) const {
    return cp437::ToUtf8(a.io.presented.RowText(row).substr(from - 1, to - from + 1));
  }
  // The window row (1 to 14) that carries the highlight arrow, 0 for none.
  int ArrowRow() const {
    for (int r = 1; r <= 14; ++r)
      if (a.io.presented.CharAt(6 + r, 22) == 26) return r;
    return 0;
  }
};

}  // namespace vel::test
