#include "platform/core/io.h"

#include <algorithm>
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel {

std::string TextScreen::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line;
    for (int c = 1; c <= kCols; ++c) utf8::Append(line, cp437::ToUnicode(CharAt(r, c)));
    out += line + "\n";
  }
  return out;
}

void Io::NoteEmptyPoll() {
  const bool unchanged = lastPollEmpty_ && std::memcmp(atLastEmptyPoll_.bytes.data(), screen.bytes.data(),
                                                       TextScreen::kBytes) == 0;
  const bool timed = clockRead_;
  clockRead_ = false;
  bool arrived = false;
  if (unchanged) {
    const size_t keysBefore = keys_.size();
    const int pressesBefore = presses_[0].count + presses_[1].count;
    Present();
    Pump(timed ? kIdleSliceMs : kUntilInput, WaitKind::Idle);
    arrived = keys_.size() != keysBefore || presses_[0].count + presses_[1].count != pressesBefore;
  }
  // Input that arrived during the sleep is something found: the next poll of
  // another source must not sleep again while it waits to be read. (Input
  // that merely stays unread, such as presses on a screen without a mouse,
  // does not keep it awake.)
  lastPollEmpty_ = !arrived;
  atLastEmptyPoll_.bytes = screen.bytes;
}

Key Io::ReadKey() {
  if (keys_.empty()) Pump(0, WaitKind::Pause);
  if (keys_.empty()) {
    NoteEmptyPoll();
    if (keys_.empty()) return {};
  }
  lastPollEmpty_ = false;
  clockRead_ = false;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

bool Io::KeyPending() {
  if (keys_.empty()) Pump(0, WaitKind::Pause);
  return !keys_.empty();
}

void Io::DropPendingInput(bool includingMouse) {
  Pump(0, WaitKind::Pause);
  keys_.clear();
  if (includingMouse) presses_[0] = presses_[1] = PressInfo{};
}

PressInfo Io::TakePresses(MouseButton b) {
  Pump(0, WaitKind::Pause);
  auto& slot = presses_[static_cast<int>(b)];
  if (slot.count == 0) {
    NoteEmptyPoll();
    if (slot.count == 0) return {};
  }
  lastPollEmpty_ = false;
  clockRead_ = false;
  PressInfo got = slot;
  slot = PressInfo{};
  return got;
}

void Io::DropPresses() {
  Pump(0, WaitKind::Pause);
  presses_[0] = presses_[1] = PressInfo{};
}

void Io::DeliverPress(MouseButton b, int row, int column) {
  if (column < colMin_ || column > colMax_ || row < rowMin_ || row > rowMax_) return;
  auto& slot = presses_[static_cast<int>(b)];
  slot.count++;
  slot.row = row;
  slot.column = column;
}

void Io::SetMouseColumns(int a, int b) {
  colMin_ = std::min(a, b);
  colMax_ = std::max(a, b);
}

void Io::SetMouseRows(int a, int b) {
  rowMin_ = std::min(a, b);
  rowMax_ = std::max(a, b);
}

void Io::Present() { Show(screen); }

void Io::Pause(int64_t ms) {
  if (ms <= 0) return;  // no wait, so nothing to show yet
  Present();
  const int64_t deadline = Clock() + ms;
  for (int64_t now = Clock(); now < deadline; now = Clock()) Pump(deadline - now, WaitKind::Pause);
}

bool Io::WaitForKey(int64_t maxMs) {
  GetReadyForInput();
  if (KeyPending()) return true;  // no wait: what is drawn may still change
  Present();
  const int64_t deadline = Clock() + maxMs;
  while (!KeyPending()) {
    const int64_t now = Clock();
    if (now >= deadline) return false;
    Pump(deadline - now, WaitKind::ForInput);
  }
  return true;
}

}  // namespace vel
