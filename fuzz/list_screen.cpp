// Random keys and mouse presses on the list screen over random key lists.
// Invariants: no crash; Select and Delete carry an index from 2 to 800 and
// the other actions none; the remembered index stays 2 to 800; no row ever
// shows a byte from past the end of the key list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "browse/list_screen.h"
#include "platform/core/scripted_io.h"
#include "startup/app_contexts.h"
#include "startup/app_state.h"

namespace {

using namespace vel;

// Never a byte of a fuzzed key list: a row showing it has read past the
// block into the record buffer that follows it.
constexpr char kPastTheEnd = 0x01;

struct Bytes {
  const uint8_t* p;
  size_t n;
  uint8_t Next() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
};

struct CheckingIo : ScriptedIo {
  using ScriptedIo::ScriptedIo;
  void Show(const TextScreen& s) override {
    ScriptedIo::Show(s);
    for (int row = 7; row <= 20; ++row)
      for (int col = 22; col <= 59; ++col)
        if (s.CharAt(row, col) == static_cast<uint8_t>(kPastTheEnd)) std::abort();
  }
};

void FillKeyList(App& app, Bytes& in) {
  const int contacts = (in.Next() << 8 | in.Next()) % 800;  // up to 799
  const bool sorted = in.Next() & 1;
  for (int i = 2; i <= contacts + 1; ++i) {
    char* e = app.data.keys.EntryData(i);
    if (sorted) {
      // Names in order, so the speed search meets a list shaped like a real one.
      const int rank = (i - 2) * 26 / 800;
      e[0] = static_cast<char>('A' + rank);
      e[1] = static_cast<char>('a' + in.Next() % 26);
      e[31] = static_cast<char>('0' + i % 10);
    } else {
      for (int k = 0; k < kEntryWidth; ++k) {
        char c = static_cast<char>(in.Next());
        e[k] = c == kPastTheEnd ? ' ' : c;
      }
    }
  }
}

void Script(CheckingIo& io, Bytes& in) {
  while (in.n >= 2) {
    const uint8_t kind = in.Next(), v = in.Next();
    const int row = 1 + v % 25, column = 1 + (v * 7 + kind) % 80;
    switch (kind % 8) {
      case 0: io.Type(Key::Char(v)); break;
      case 1:
      case 2: {
        static constexpr uint8_t kScans[] = {68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 93};
        io.Ext(kind % 8 == 1 ? kScans[v % 12] : v);
        break;
      }
      case 3: io.Type(Key::Char("AZmnb 5\r"[v % 8])); break;
      case 4: io.Click(row, column); break;
      case 5: io.Click(7 + v % 15, 22 + v % 44); break;  // inside the window and the strip
      case 6: io.DoubleClick(7 + v % 14, 22 + v % 38); break;
      default: io.RightClick(row, column); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  const uint8_t flags = in.Next();
  CheckingIo io(flags & 1 ? 3 : 0);
  App app;
  app.ui.io = &io;
  app.ui.mouseButtons = flags & 1 ? 3 : 0;
  app.ui.videoSegment = flags & 2 ? kMonoSegment : kColourSegment;
  app.ui.forceMono = flags & 4;
  app.config.record.bytes[cfg::kPhoneFormat] = flags & 8 ? 'Y' : 'N';
  app.config.record.bytes[cfg::kShowSpeedIndex] = flags & 16 ? 'Y' : 'N';
  app.data.dataFileName = "VELLAMOR.DAT";
  app.data.record.bytes.fill(kPastTheEnd);
  FillKeyList(app, in);
  Script(io, in);
  try {
    for (int call = 0; call < 4096; ++call) {
      const ListResult r = ListScreen(BrowseOf(app));
      const bool carries = r.action == ListAction::Select || r.action == ListAction::Delete;
      if (carries && (r.index < 2 || r.index > kMaxNames)) std::abort();
      if (!carries && r.index != 0) std::abort();
      if (app.list.rememberedIndex < 2 || app.list.rememberedIndex > kMaxNames) std::abort();
      if (r.action == ListAction::Select && app.data.keys.Entry(r.index).find_first_not_of(' ') == std::string_view::npos)
        std::abort();  // Enter on a blank entry only beeps
    }
  } catch (const ScriptExhausted&) {
    // The script is used up: the list waits for more.
  }
  return 0;
}
