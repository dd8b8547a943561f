/*
 * Draws a framed box about the program and holds it on screen for a limited time. ShowTitleBox
 * takes its colours from the display adapter and the forceMono flag, and adds the status line only
 * when the facts say installed.
 */
#include "options/title_box.h"

#include <string>

#include "ui/screen_toolkit.h"

namespace vel {

namespace {

constexpr int64_t kKeyWaitMs = 5000;

struct TitleColours {
  int title;
  int installedFore, installedBack;
};

// The monochrome adapter wins over "/MONO"; "/MONO" on a colour adapter
// gives bright white.
TitleColours ColoursFor(const Ui& ui) {
  if (ui.videoSegment == kMonoSegment) return {9, 9, 0};
  if (ui.forceMono) return {15, 15, 0};
  return {14, 14, 4};
}

// The lines inside the box that describe the product.
void DrawNotices(Ui& ui) {
  PrintAt(ui, 7, 46, "Address book");
  PrintAt(ui, 9, 26, "Names, addresses and telephone numbers");
  PrintAt(ui, 10, 30, "kept in order, found at once");
  PrintAt(ui, 12, 17, "Reports, labels, Rolodex cards and postcards");
}

}  // namespace

void ShowTitleBox(Ui& ui, const TitleFacts& facts, int16_t extraDelay) {
  const TitleColours colours = ColoursFor(ui);
  ui.noCloseMark = true;
  DrawWindow(ui, 6, 15, 16, 65, "");
  Color(ui, colours.title, 0);
  PrintAt(ui, 7, 17, facts.productName);
  Color(ui, 7, 0);
  Print(ui, " v:" + facts.versionText);
  DrawNotices(ui);
  // One tee, 49 line characters and the other tee make 51, which spans columns 15 to 65 and meets
  // both sides of the frame.
  PrintAt(ui, 13, 15, char(glyph::kTeeRight) + Repeat(glyph::kSingleLine, 49) + char(glyph::kTeeLeft));
  if (facts.installed) {
    Color(ui, colours.installedFore, colours.installedBack);
    PrintAt(ui, 15, 17, "  Installed.        Press " + facts.hotKeyText + " to activate. ");
  }
  Color(ui, 7, 0);
  ui.io->WaitForKey(kKeyWaitMs);
  // The About box passes 1, which adds 1000 ms, so it stays at most about 6 seconds.
  if (extraDelay >= 0) ui.io->Pause(int64_t{extraDelay} * 1000);
}

}  // namespace vel
