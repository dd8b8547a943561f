/*
 * Runs PrinterReady against a scripted keyboard, mouse and screen and an output channel that
 * refuses a chosen number of writes. Each failed write puts up a message window that waits for an
 * answer: a retry writes to the channel again, a cancel ends the call with 27, and a write that
 * succeeds ends it with 0. Input has to be queued before the call, because the waiting happens
 * inside it and an empty script ends in ScriptExhausted.
 */
#include "errors/printer_ready.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/run_time_error.h"
#include "support/scripted_app.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {
namespace {

using test::ScriptedApp;

// A channel that fails its first `failures` writes with `error`, then takes
// everything.
struct FakeChannel : OutputChannel {
  int failures = 0;
  int error = kErrDeviceTimeout;
  // Counts refused writes as well as accepted ones, so it tells how often PrinterReady tried and
  // not how often it succeeded.
  int attempts = 0;
  std::string taken;
  void Write(std::string_view bytes) override {
    ++attempts;
    // The error is raised before anything is added to taken, so bytes of a refused write never
    // show up there. With failures at 1 and one retry, attempts ends at 2 and taken holds a single
    // line end.
    if (failures > 0) {
      --failures;
      RaiseError(error, "printer not ready");
    }
    taken += bytes;
  }
};

constexpr int kBack = 1, kText = 14;

// Ties a scripted app to a failing channel. The colours are set here because the window tests
// compare attributes with kText on kBack.
struct Printer {
  ScriptedApp a;
  FakeChannel channel;
  explicit Printer(int mouseButtons, int failures) : a(mouseButtons) {
    channel.failures = failures;
    a.ui().scheme.back = kBack;
    a.ui().scheme.text = kText;
    // The letter depends on row plus column, so neighbouring cells differ and a restore that is
    // off by one row or one column shows up in the comparison.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) a.screen().Put(r, c, static_cast<uint8_t>('A' + (r + c) % 26), 0x2F);
  }
  int Run(std::string_view port = "LPT1:") { return PrinterReady(a.ui(), channel, port); }
};

using Script = std::function<void(ScriptedIo&)>;

TEST(PrinterReady, RetryAndCancelByKeyAndByMouse) {
  struct Case {
    const char* what;
    int mouseButtons, failures;
    Script script;
    int result, attempts;
  };
  // The expected attempts include the failed ones. With two failures and two Enters, writes 1 and
  // 2 fail and the third succeeds, which gives 3. With five failures, Enter and then Esc stop
  // after write 2.
  const Case cases[] = {
      {"ready at once", 3, 0, [](ScriptedIo&) {}, 0, 1},
      {"Esc cancels", 3, 1, [](ScriptedIo& io) { io.Type(Key::Char(keys::kEsc)); }, 27, 1},
      {"Enter retries", 3, 1, [](ScriptedIo& io) { io.Type(Key::Char(keys::kEnter)); }, 0, 2},
      {"Enter, still not ready, Enter", 0, 2,
       [](ScriptedIo& io) { io.Type(Key::Char(keys::kEnter)).Type(Key::Char(keys::kEnter)); }, 0, 3},
      {"Enter, still not ready, Esc", 0, 5,
       [](ScriptedIo& io) { io.Type(Key::Char(keys::kEnter)).Type(Key::Char(keys::kEsc)); }, 27, 2},
      {"other keys do nothing", 0, 1,
       [](ScriptedIo& io) { io.Type("r c").Ext(keys::kF10).Ext(28).Type(Key::Char(keys::kEsc)); }, 27, 1},
      {"a click on the check mark retries", 3, 1, [](ScriptedIo& io) { io.Click(16, 30); }, 0, 2},
      {"a click on the close mark cancels", 3, 1, [](ScriptedIo& io) { io.Click(12, 26); }, 27, 1},
      {"a right press cancels", 3, 1, [](ScriptedIo& io) { io.RightClick(15, 40); }, 27, 1},
      {"a click on a letter or a blank does nothing", 3, 1,
       [](ScriptedIo& io) { io.Click(16, 33).Click(16, 43).Click(17, 40).Click(16, 30); }, 0, 2},
      {"a press outside the window never arrives", 3, 1,
       [](ScriptedIo& io) { io.RightClick(5, 5).Click(16, 30); }, 0, 2},
      {"without a mouse presses are not read", 0, 1,
       [](ScriptedIo& io) { io.RightClick(15, 40).Type(Key::Char(keys::kEnter)); }, 0, 2},
  };
  for (const Case& c : cases) {
    Printer p(c.mouseButtons, c.failures);
    c.script(p.a.io);
    const TextScreen before = p.a.screen();
    // Neither expected result is -1, so a run that breaks off also fails the comparison below.
    int result = -1;
    try {
      result = p.Run();
    } catch (const ScriptExhausted& e) {
      // Caught here so that a case that asks for more input than it was given does not keep the
      // later cases from running.
      ADD_FAILURE() << c.what << ": " << e.what();
    }
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(p.channel.attempts, c.attempts) << c.what;
    EXPECT_EQ(p.channel.taken, c.result == 0 ? "\r\n" : "") << c.what << ": one empty line when ready";
    EXPECT_EQ(p.a.screen().bytes, before.bytes) << c.what << ": the screen is restored exactly";
    // Input left over would mean that the window closed earlier than the script intended.
    EXPECT_TRUE(p.a.io.ScriptDone()) << c.what;
    EXPECT_EQ(p.a.io.sounds.empty(), c.failures == 0) << c.what;
  }
}

TEST(PrinterReady, TheMessageWindow) {
  for (int mouse : {0, 3}) {
    Printer p(mouse, 1);
    p.a.io.Type(Key::Char(keys::kEsc));
    EXPECT_EQ(p.Run("LPT2:"), 27);
    const TextScreen& s = p.a.io.presented;  // as it stood while waiting
    EXPECT_EQ(s.CharAt(12, 24), glyph::kTopLeft);
    EXPECT_EQ(s.CharAt(18, 58), glyph::kBottomRight);
    // substr counts from 0, so the title begins at column 30 with a mouse and at column 25 without
    // one, where the close mark leaves its place free.
    EXPECT_EQ(s.RowText(12).substr(mouse ? 29 : 24, 7), "!ERROR!");
    EXPECT_EQ(s.CharAt(12, 25), mouse ? '[' : '!');
    EXPECT_EQ(s.AttrAt(12, 24), AttributeOf(kText, kBack));
    // Columns 26 to 53 are exactly the 28 characters of the message. The cells are collected as
    // raw bytes, so the check mark in row 16 compares as one character.
    std::string line14, line16;
    for (int c = 26; c <= 53; ++c) line14 += static_cast<char>(s.CharAt(14, c));
    for (int c = 29; c <= 54; ++c) line16 += static_cast<char>(s.CharAt(16, c));
    EXPECT_EQ(line14, "Printer (LPT2:) is not ready");
    EXPECT_EQ(line16, std::string("[") + char(glyph::kCheck) + "] Retry    [Esc] Cancel ");
    EXPECT_EQ(s.AttrAt(14, 26), AttributeOf(kText, kBack));
    EXPECT_EQ(s.AttrAt(16, 30), AttributeOf(kText, kBack));
    EXPECT_EQ(s.CharAt(13, 40), ' ');
    EXPECT_EQ(s.AttrAt(19, 40), 8) << "shadow";
  }
}

TEST(PrinterReady, SweepFirstAndEveryErrorNumberCountsAsNotReady) {
  for (int error : {kErrDeviceTimeout, kErrOutOfPaper, kErrDeviceIo, kErrDiskFull, kErrPermissionDenied}) {
    Printer p(0, 1);
    p.channel.error = error;
    p.a.io.Type(Key::Char(keys::kEsc));
    EXPECT_EQ(p.Run(), 27) << error;
    // The expected sounds come from playing the sweep on a second app, so this test needs no list
    // of tones. Equality also rules out extra sounds before or after it.
    ScriptedApp sweep;
    PlayRisingSweep(sweep.ui());
    EXPECT_EQ(p.a.io.sounds, sweep.io.sounds) << error;
  }
}

TEST(PrinterReady, KeysTypedBeforeTheMessageAreDropped) {
  Printer p(0, 1);
  // The Enter is there before the message appears. Were it honoured, the second write would
  // succeed and the call would return 0 after two attempts.
  p.a.io.Type(Key::Char(keys::kEnter), 0).Type(Key::Char(keys::kEsc));
  EXPECT_EQ(p.Run(), 27);
  EXPECT_EQ(p.channel.attempts, 1);
}

TEST(PrinterReady, OtherFailuresAreNotCaughtHere) {
  // An exception that does not come from RaiseError has to pass through to the caller instead of
  // being shown as a printer that is not ready.
  struct Broken : OutputChannel {
    void Write(std::string_view) override { throw std::bad_alloc(); }
  } broken;
  ScriptedApp a;
  EXPECT_THROW(PrinterReady(a.ui(), broken, "LPT1:"), std::bad_alloc);
}

}  // namespace
}  // namespace vel
