// The one place that knows the words a starting copy and the resident one
// exchange on the socket. The question "is a copy of this program resident
// here?" travels as the program's old multiplex request: ten 16-bit words
// whose AX and DX are C000h and 00FBh. The resident copy answers with AX
// and DX C001h and 00F5h, the other eight words as the question had them.
// Above this header the layer speaks only of a running copy found or not.
#pragma once
#include <cstdint>

namespace vel {

// Ten 16-bit words in this order: flags, AX, BX, CX, DX, SI, DI, BP, DS, ES.
struct InterruptBlock {
  static constexpr int kWords = 10;
  uint16_t flags = 0, ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
  bool operator==(const InterruptBlock&) const = default;
};

namespace resident {

inline constexpr uint16_t kQuestionAx = 0xC000, kQuestionDx = 0x00FB;
inline constexpr uint16_t kAnswerAx = 0xC001, kAnswerDx = 0x00F5;

constexpr InterruptBlock RunningCopyQuestion() {
  InterruptBlock b;
  b.ax = kQuestionAx;
  b.dx = kQuestionDx;
  return b;
}

// Any other words are somebody else's request: not answered.
constexpr bool IsRunningCopyQuestion(const InterruptBlock& b) { return b.ax == kQuestionAx && b.dx == kQuestionDx; }

constexpr InterruptBlock AnswerTo(InterruptBlock question) {
  question.ax = kAnswerAx;
  question.dx = kAnswerDx;
  return question;
}

// Only an answer that changed both words says a copy runs: one that left
// either as the question had it is none.
constexpr bool SaysACopyRuns(const InterruptBlock& answer) {
  return answer.ax != kQuestionAx && answer.dx != kQuestionDx;
}

}  // namespace resident
}  // namespace vel
