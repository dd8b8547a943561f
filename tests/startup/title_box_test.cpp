/*
 * Draws the start-up title box on a scripted display and checks its characters and colours cell by
 * cell, then how long it holds the program and when a frame is sent. Cases build a fresh
 * StartFixture, set the display, keys or start state, and call ShowTitleBox with what TitleOf
 * takes from app.start. Results are read from the io: screen is what was drawn, presented is what
 * reached the display, and NowMs is the scripted clock.
 */
#include "options/title_box.h"

#include <gtest/gtest.h>

#include "startup/app_contexts.h"
#include "startup_fixture.h"
#include "ui/screen_toolkit.h"

namespace vel {
namespace {

using test::StartFixture;

// Columns count from 1 and both ends are included: 17 to 31 gives offset 16 and 15 characters, the
// length of "Vellamor v:5.0a".
std::string Text(const TextScreen& s, int row, int from, int to) { return s.RowText(row).substr(from - 1, to - from + 1); }

TEST(TitleBox, FrameNameVersionSeparatorAndInstalledLine) {
  StartFixture f(3);
  Color(f.app.ui, 1, 3);  // the window takes the colours current at the call
  ShowTitleBox(f.app.ui, TitleOf(f.app.start), 0);
  const TextScreen& s = f.io.screen;
  EXPECT_EQ(s.CharAt(6, 15), glyph::kTopLeft);
  EXPECT_EQ(s.CharAt(6, 65), glyph::kTopRight);
  EXPECT_EQ(s.CharAt(16, 15), glyph::kBottomLeft);
  EXPECT_EQ(s.CharAt(16, 65), glyph::kBottomRight);
  EXPECT_EQ(s.AttrAt(6, 15), AttributeOf(1, 3));
  // no close mark and no title, even with a mouse
  EXPECT_EQ(Text(s, 6, 16, 64), std::string(49, char(glyph::kDoubleLine)));
  EXPECT_EQ(Text(s, 7, 17, 31), "Vellamor v:5.0a");
  // The name's colour covers its eight letters, columns 17 to 24; the blank at 25 already has the
  // version's colour.
  EXPECT_EQ(s.AttrAt(7, 17), AttributeOf(14, 0));
  EXPECT_EQ(s.AttrAt(7, 24), AttributeOf(14, 0));
  EXPECT_EQ(s.AttrAt(7, 25), AttributeOf(7, 0));
  EXPECT_EQ(s.AttrAt(7, 31), AttributeOf(7, 0));
  // The separator runs through the frame, so its tees replace the side marks at columns 15 and 65,
  // with 49 single lines between them.
  EXPECT_EQ(Text(s, 13, 15, 65),
            char(glyph::kTeeRight) + std::string(49, char(glyph::kSingleLine)) + char(glyph::kTeeLeft));
  for (int c = 15; c <= 65; ++c) EXPECT_EQ(s.AttrAt(13, c), AttributeOf(7, 0)) << c;
  EXPECT_EQ(Text(s, 15, 17, 63), "  Installed.        Press <ALT>+T to activate. ");
  EXPECT_EQ(s.AttrAt(15, 17), AttributeOf(14, 4));
  EXPECT_EQ(s.AttrAt(15, 63), AttributeOf(14, 4));
  EXPECT_EQ(s.CharAt(15, 64), ' ');
  EXPECT_EQ(s.CharAt(15, 65), glyph::kSide);
  // the shadow, and the colours left behind
  EXPECT_EQ(s.AttrAt(17, 17), 8);
  EXPECT_EQ(s.AttrAt(8, 66), 8);
  // The colours 1 on 3 set before the call are not restored, so a caller must choose its own again
  // before it draws.
  EXPECT_EQ(f.app.ui.foreground, 7);
  EXPECT_EQ(f.app.ui.background, 0);
  // what was waited on was the box itself
  EXPECT_EQ(f.io.presented.bytes, s.bytes);
}

TEST(TitleBox, ColoursPerDisplay) {
  struct Case {
    const char* what;
    bool monoAdapter, forceMono;
    int title, installedFore, installedBack;
  };
  // The monochrome adapter outranks /MONO: with it the attributes are the same whether forceMono
  // is set or not.
  const Case cases[] = {
      {"colour adapter", false, false, 14, 14, 4},
      {"colour adapter with /MONO", false, true, 15, 15, 0},
      {"monochrome adapter", true, false, 9, 9, 0},
      {"monochrome adapter with /MONO", true, true, 9, 9, 0},
  };
  for (const Case& c : cases) {
    StartFixture f;
    f.app.ui.videoSegment = c.monoAdapter ? kMonoSegment : kColourSegment;
    f.app.ui.forceMono = c.forceMono;
    ShowTitleBox(f.app.ui, TitleOf(f.app.start), 0);
    EXPECT_EQ(f.io.screen.AttrAt(7, 17), AttributeOf(c.title, 0)) << c.what;
    EXPECT_EQ(f.io.screen.AttrAt(7, 25), AttributeOf(7, 0)) << c.what;
    EXPECT_EQ(f.io.screen.AttrAt(15, 20), AttributeOf(c.installedFore, c.installedBack)) << c.what;
  }
}

TEST(TitleBox, InstalledLineOnlyWhenGoingResident) {
  StartFixture f;
  f.app.start.noResident = true;
  ShowTitleBox(f.app.ui, TitleOf(f.app.start), 0);
  // The whole inside of the row is checked, so neither the text nor a strip of its background may
  // be left behind.
  for (int c = 16; c <= 64; ++c) {
    EXPECT_EQ(f.io.screen.CharAt(15, c), ' ') << c;
    EXPECT_EQ(f.io.screen.AttrAt(15, c), AttributeOf(7, 0)) << c;
  }
}

TEST(TitleBox, WaitsFiveSecondsOrUntilAKeyThatStaysBufferedThenTheExtraDelay) {
  struct Case {
    const char* what;
    int64_t keyAtMs;  // < 0: no key
    int16_t extraDelay;
    int64_t endsAtMs;
  };
  // The first wait ends at the key or at 5000 ms, whichever is earlier, and the extra seconds then
  // run in full: 1200 + 1000 = 2200, and 5000 + 2000 = 7000 although a key comes at 5500.
  const Case cases[] = {
      {"no key", -1, 0, 5000},
      {"a key after 1.2 s", 1200, 0, 1200},
      {"a key late in the wait", 4990, 0, 4990},
      {"a key after the wait", 5100, 0, 5000},
      {"no key, one more second", -1, 1, 6000},
      {"a key does not cut the extra delay", 1200, 1, 2200},
      {"a key during the extra delay", 5500, 2, 7000},
      {"a negative delay adds nothing", 300, -1, 300},
  };
  for (const Case& c : cases) {
    StartFixture f;
    if (c.keyAtMs >= 0) f.io.Type(Key::Char('x'), c.keyAtMs);
    ShowTitleBox(f.app.ui, TitleOf(f.app.start), c.extraDelay);
    EXPECT_EQ(f.io.NowMs(), c.endsAtMs) << c.what;
    // A key due at 5100 has not arrived when the box ends at 5000, so there is nothing in the
    // buffer to check.
    if (c.keyAtMs >= 0 && c.keyAtMs <= c.endsAtMs) {
      EXPECT_EQ(f.io.ReadKey(), Key::Char('x')) << c.what << ": the key stays in the buffer";
    }
  }
}

// A frame is sent only when the program waits on it: with a key typed ahead
// the box is never sent (the next screen replaces it at once); waited on, it
// is on the display before the wait begins.
TEST(TitleBox, PresentedOnlyWhenItIsWaitedOn) {
  struct Case {
    const char* what;
    int64_t keyAtMs;
    int presents;
  };
  const Case cases[] = {
      {"a key typed ahead", 0, 0},
      {"a key during the wait", 1200, 1},
  };
  for (const Case& c : cases) {
    StartFixture f;
    f.io.Type(Key::Char('x'), c.keyAtMs);
    ShowTitleBox(f.app.ui, TitleOf(f.app.start), 0);
    EXPECT_EQ(f.io.presentCount, c.presents) << c.what;
    if (c.presents > 0) {
      EXPECT_EQ(f.io.lastPresentMs, 0) << c.what << ": presented before the wait";
      // The row string counts from 0, so offset 16 is screen column 17, where the name starts.
      EXPECT_EQ(f.io.presented.RowText(7).substr(16, 8), "Vellamor") << c.what;
    }
  }
}

}  // namespace
}  // namespace vel
