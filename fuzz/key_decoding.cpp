// Random bytes from the terminal into the key decoder, under each of the four
// terminal types: no crash, every byte consumed, and nothing comes out that
// is not in the key model (an ordinary character other than NUL, one of the
// extended keys, a character outside the code page, or a press on a real
// cell).
#include <array>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "platform/terminal/internal/key_decoder.h"
#include "platform/terminal/terminal_session.h"

namespace {

struct Decoder {
  int input[2] = {-1, -1};
  vel::TerminalSession session;
  vel::KeyDecoder decoder;

  explicit Decoder(const char* type) {
    if (pipe(input) != 0) std::abort();
    fcntl(input[1], F_SETFL, O_NONBLOCK);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!vel::StartSession(session, type, input[0], sink, true)) std::abort();
    // No waiting for the rest of a sequence: all of the input is there.
    decoder.escapeDelayMs = 0;
    decoder.sequenceGapMs = 0;
    vel::InitKeyDecoder(decoder, session);
    vel::EnableMouse(session);
  }
};

Decoder& DecoderFor(uint8_t selector) {
  static std::array<std::unique_ptr<Decoder>, 4> all;
  static const char* const types[4] = {"xterm-256color", "tmux-256color", "screen", "linux"};
  auto& d = all[selector % 4];
  if (!d) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    d = std::make_unique<Decoder>(types[selector % 4]);
  }
  return *d;
}

bool InKeyModel(const vel::Key& k) {
  using namespace vel::keys;
  if (k.kind == vel::Key::Ordinary) return k.code != 0;
  if (k.kind == vel::Key::Foreign) return k.code == 0;
  if (k.kind != vel::Key::Extended) return false;
  for (uint8_t scan : {kF10, kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kShiftF10})
    if (k.code == scan) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  Decoder& d = DecoderFor(data[0]);
  if (write(d.input[1], data + 1, size - 1) != static_cast<ssize_t>(size - 1)) std::abort();
  std::vector<vel::InputEvent> events;
  vel::DecodeAvailable(d.decoder, events);
  int left = 0;
  if (ioctl(d.input[0], FIONREAD, &left) != 0 || left != 0) std::abort();  // input left for the next keys
  for (const vel::InputEvent& e : events) {
    if (e.kind == vel::InputEvent::KeyIn && !InKeyModel(e.key)) std::abort();
    if (e.kind == vel::InputEvent::PressIn && (e.row < 1 || e.column < 1)) std::abort();
    if (e.kind == vel::InputEvent::ResizeIn) std::abort();
  }
  return 0;
}
