// The scripted backend: tests hand it keys and mouse presses and read back the
// screen bytes, the cursor, the sounds and the normal-screen output. It runs
// on virtual time, so a five-second pause costs nothing.
//
// A scripted event is "typed" when the program next waits for input (the way
// a person types at a screen that is ready), or, when it carries a delay, that
// many virtual milliseconds after the event before it, whatever the program is
// doing then (keys typed during a drawing, the second press of a double click).
// When the program waits idle and the script is used up, the test can never
// end: ScriptExhausted is thrown with the screen as it stands.
#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/io.h"

namespace vel {

struct ScriptExhausted : std::runtime_error {
  explicit ScriptExhausted(const std::string& screenDump)
      : std::runtime_error("the script is used up while the program waits for input; screen:\n" + screenDump) {}
};

struct SoundEvent {
  enum Kind { ToneKind, BellKind } kind;
  int hz = 0;
  double ticks = 0;
  int64_t atMs = 0;
  bool operator==(const SoundEvent&) const = default;
};

class ScriptedIo : public Io {
 public:
  explicit ScriptedIo(int mouseButtons = 3) : mouseButtons_(mouseButtons) {}

  // Script building. delayMs < 0: at the next wait for input.
  ScriptedIo& Type(Key k, int64_t delayMs = -1);
  ScriptedIo& Type(const std::string& text);  // ordinary characters, one event each
  ScriptedIo& Ext(uint8_t scan, int64_t delayMs = -1) { return Type(Key::Ext(scan), delayMs); }
  ScriptedIo& Press(MouseButton b, int row, int column, int64_t delayMs = -1);
  ScriptedIo& Click(int row, int column) { return Press(MouseButton::Left, row, column); }
  ScriptedIo& DoubleClick(int row, int column);
  ScriptedIo& RightClick(int row, int column) { return Press(MouseButton::Right, row, column); }
  bool ScriptDone() const { return script_.empty(); }
  size_t ScriptLeft() const { return script_.size(); }

  // What came out.
  std::vector<SoundEvent> sounds;
  std::vector<std::string> normalOutput;  // WriteNormal calls, bytes as given; rows as plain text
  std::vector<NormalRow> normalRows;      // every row WriteNormalRows was given
  std::vector<std::string> errorLines;    // WriteErrorLine calls
  int presentCount = 0;
  int64_t lastPresentMs = -1;
  TextScreen presented;  // the screen as last presented
  bool released = false;

  int MouseButtonsAvailable() override { return mouseButtons_; }
  void PlayTone(int hz, double ticks) override { sounds.push_back({SoundEvent::ToneKind, hz, ticks, now_}); }
  void Bell() override { sounds.push_back({SoundEvent::BellKind, 0, 0, now_}); }
  void WriteNormal(std::string_view text) override { normalOutput.emplace_back(text); }
  void WriteNormalRows(const std::vector<NormalRow>& rows) override {
    normalRows.insert(normalRows.end(), rows.begin(), rows.end());
    WriteNormal(PlainNormalText(rows));
  }
  void WriteErrorLine(std::string_view text) override { errorLines.emplace_back(text); }
  void ReleaseDisplay() override { released = true; }

  void AdvanceClock(int64_t ms) { now_ += ms; }
  std::vector<SoundEvent> TonesOnly() const;

 protected:
  void Pump(int64_t waitMs, WaitKind kind) override;
  void Show(const TextScreen& s) override;
  int64_t Clock() override { return now_; }

 private:
  struct Event {
    bool isKey;
    Key key;
    MouseButton button;
    int row, column;
    int64_t delayMs;  // < 0: at the next wait for input
  };
  void Deliver(const Event& e);
  bool DeliverDueTimed();

  std::deque<Event> script_;
  int64_t now_ = 0;
  int64_t lastDeliveredMs_ = 0;
  int mouseButtons_;
};

}  // namespace vel
