// Random key and mouse scripts on Report Range and Select Names over key
// lists of 0 to 31 contacts, some with odd bytes in their names. Invariants:
// no crash, 2 <= RangeFrom <= RangeTo <= max(LastEntry, 2), and SelectMarks
// covers every entry the dialog can show.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/scripted_io.h"
#include "reports/range_dialogs.h"
#include "reports/report_walk.h"
#include "startup/app_contexts.h"

using namespace vel;

namespace {

void AddEvent(ScriptedIo& io, uint8_t a, uint8_t b) {
  switch (a % 6) {
    case 0: io.Type(Key::Char(b)); break;
    case 1: io.Ext(b % 2 ? keys::kDown : keys::kUp); break;
    case 2: io.Type(Key::Char(b % 3 == 0 ? keys::kTab : ' ')); break;
    case 3: io.Click(11 + b % 9, 16 + (b * 7) % 55); break;
    case 4: io.Type(Key::Char(static_cast<uint8_t>('A' + b % 26))); break;
    default: if (b % 16 == 0) io.RightClick(13, 30); else io.Ext(b); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size = std::min<size_t>(size, 256);  // a script of at most 127 events
  ScriptedIo io(data[0] & 1 ? 3 : 0);
  App app;
  app.ui.io = &io;
  app.ui.mouseButtons = static_cast<int16_t>(io.MouseButtonsAvailable());
  KeyList keys;
  const int contacts = (data[1] >> 3) & 31;
  for (int i = 0; i < contacts; ++i) {
    std::string name(1, static_cast<char>('A' + (i * 5 + data[1]) % 26));
    name += static_cast<char>(size > static_cast<size_t>(i) + 2 ? data[i + 2] : 'x');
    PutKeyEntry(keys, i + 2, name, "", i + 2);
  }
  SortKeyList(keys);
  for (size_t i = 2; i + 1 < size; i += 2) AddEvent(io, data[i], data[i + 1]);
  const int top = std::max(LastEntry(keys), 2);
  int16_t from = 0, to = 0;
  try {
    if (data[0] & 2) {
      RangeDialog(ReportsOf(app), keys, from, to);
    } else {
      SelectNamesDialog(ReportsOf(app), keys);
    }
  } catch (const ScriptExhausted&) {
  }
  if (data[0] & 2) {
    if (!(2 <= from && from <= to && to <= top)) std::abort();
  } else if (app.reports.selectMarks.size() < static_cast<size_t>(top) + 1) {
    std::abort();
  }
  return 0;
}
