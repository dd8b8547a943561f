// What reaches the resident copy from outside: a socket message, and a
// tmux pane's captured text. Neither may crash it; a message that reads is
// one that encodes back to the same bytes, with a terminal type that names
// no path and a pane id tmux could have made; a capture changes only the
// screen's cells, never its cursor.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/resident/resident_capture.h"
#include "platform/resident/resident_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto m = vel::wire::Decode(bytes)) {
    if (vel::wire::Encode(*m) != bytes) __builtin_trap();
    if (m->kind == vel::wire::Kind::Popup &&
        (!vel::wire::ValidTerminalType(m->term) || !vel::wire::ValidPaneId(m->pane)))
      __builtin_trap();
  }
  vel::TextScreen screen;
  const int offset = size > 0 ? data[0] % 30 : 0;
  vel::resident::DrawCapturedPane(bytes, screen, offset % 5, offset);
  if (screen.cursorRow != 1 || screen.cursorColumn != 1) __builtin_trap();
  return 0;
}
