#include "platform/core/scripted_io.h"

#include <cstdint>

namespace vel {

namespace {
// Virtual time a person takes between two keys.
constexpr int64_t kTypingGapMs = 10;
}  // namespace

ScriptedIo& ScriptedIo::Type(Key k, int64_t delayMs) {
  script_.push_back(Event{true, k, MouseButton::Left, 0, 0, delayMs});
  return *this;
}

ScriptedIo& ScriptedIo::Type(const std::string& text) {
  for (unsigned char c : text) Type(Key::Char(c));
  return *this;
}

ScriptedIo& ScriptedIo::Press(MouseButton b, int row, int column, int64_t delayMs) {
  script_.push_back(Event{false, {}, b, row, column, delayMs});
  return *this;
}

ScriptedIo& ScriptedIo::DoubleClick(int row, int column) {
  Press(MouseButton::Left, row, column);
  return Press(MouseButton::Left, row, column, 60);
}

std::vector<SoundEvent> ScriptedIo::TonesOnly() const {
  std::vector<SoundEvent> out;
  for (const auto& s : sounds)
    if (s.kind == SoundEvent::ToneKind) out.push_back(s);
  return out;
}

void ScriptedIo::Deliver(const Event& e) {
  lastDeliveredMs_ = now_;
  if (e.isKey)
    DeliverKey(e.key);
  else
    DeliverPress(e.button, e.row, e.column);
}

// Hands on every timed event whose moment has come; true when any was.
bool ScriptedIo::DeliverDueTimed() {
  bool any = false;
  while (!script_.empty() && script_.front().delayMs >= 0 &&
         lastDeliveredMs_ + script_.front().delayMs <= now_) {
    Event e = script_.front();
    script_.pop_front();
    Deliver(e);
    any = true;
  }
  return any;
}

void ScriptedIo::Pump(int64_t waitMs, WaitKind kind) {
  if (DeliverDueTimed() || waitMs == 0) return;
  // Without a time limit only input ends the wait: kind is Idle then.
  const int64_t deadline = waitMs < 0 ? INT64_MAX : now_ + waitMs;
  if (!script_.empty() && script_.front().delayMs >= 0) {
    const int64_t due = lastDeliveredMs_ + script_.front().delayMs;
    if (kind == WaitKind::Idle || due <= deadline) {
      now_ = due;
      DeliverDueTimed();
      return;
    }
    now_ = deadline;
    return;
  }
  if (kind == WaitKind::Pause) {
    now_ = deadline;
    return;
  }
  if (!script_.empty()) {  // an untimed event: typed now that the program waits
    now_ += kTypingGapMs;
    Event e = script_.front();
    script_.pop_front();
    Deliver(e);
    return;
  }
  if (kind == WaitKind::Idle) throw ScriptExhausted(screen.Dump());
  now_ = deadline;
}

void ScriptedIo::Show(const TextScreen& s) {
  presented = s;
  presentCount++;
  lastPresentMs = now_;
}

}  // namespace vel
