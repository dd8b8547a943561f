// The words of a starting copy's question and the resident copy's answer:
// only the question's own words are answered, the answer keeps the other
// words, and only an answer that changed both AX and DX says a copy runs.
#include "platform/resident/resident_question.h"

#include <gtest/gtest.h>

namespace vel::resident {
namespace {

InterruptBlock Words(uint16_t ax, uint16_t dx) {
  InterruptBlock b;
  b.ax = ax;
  b.dx = dx;
  return b;
}

TEST(RunningCopyQuestion, OnlyTheQuestionsOwnWordsAreOne) {
  EXPECT_TRUE(IsRunningCopyQuestion(RunningCopyQuestion()));
  EXPECT_EQ(RunningCopyQuestion().ax, 0xC000);
  EXPECT_EQ(RunningCopyQuestion().dx, 0x00FB);
  for (const InterruptBlock& other : {Words(0xC000, 0x00FC), Words(0xC001, 0x00FB), Words(0, 0), Words(0xFFFF, 0xFFFF)})
    EXPECT_FALSE(IsRunningCopyQuestion(other)) << std::hex << other.ax << " " << other.dx;
}

TEST(RunningCopyQuestion, TheAnswerKeepsTheOtherWords) {
  InterruptBlock question = RunningCopyQuestion();
  question.bx = 0x1234;
  question.es = 0xABCD;
  question.flags = 0x0040;
  InterruptBlock expected = question;
  expected.ax = 0xC001;
  expected.dx = 0x00F5;
  EXPECT_EQ(AnswerTo(question), expected);
  EXPECT_TRUE(SaysACopyRuns(AnswerTo(question)));
}

TEST(RunningCopyQuestion, ACopyRunsOnlyWhenBothWordsChanged) {
  const struct {
    const char* what;
    uint16_t ax, dx;
    bool runs;
  } cases[] = {
      {"the answer", 0xC001, 0x00F5, true},
      {"other values, both changed", 0x1234, 0x5678, true},
      {"only AX changed", 0xC001, 0x00FB, false},
      {"only DX changed", 0xC000, 0x00F5, false},
      {"the question back", 0xC000, 0x00FB, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SaysACopyRuns(Words(c.ax, c.dx)), c.runs) << c.what;
}

}  // namespace
}  // namespace vel::resident
