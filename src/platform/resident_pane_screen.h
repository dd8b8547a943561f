// The text screen an activation starts from: the pane under the pop-up as
// the user sees it, placed where the pop-up covers it.
//
// The pop-up is put over the pane's top-left corner; where it would stand
// out of the client, tmux moves it in, and the pane's text moves with it so
// that every character stays over the cell it covers.
#pragma once
#include <string>
#include <string_view>

#include "platform/resident_tmux.h"
#include "platform/text_screen.h"

namespace vel::resident {

// What tmux tells of the pane, one line of numbers and words (the format
// that CaptureUserScreen asks for), and the client's and pop-up's sizes.
struct PanePlace {
  int left = 0, top = 0;            // in the window
  int cursorColumn = 0, cursorRow = 0;  // 0-based, in the pane
  int statusLines = 0;              // above the window when the status line is at the top
};
bool ReadPanePlace(std::string_view line, PanePlace& place);

// How far the pane's text lies from the pop-up's top-left corner.
struct Offset {
  int rows = 0, columns = 0;
};
Offset PaneOffset(const PanePlace& place, int clientWidth, int clientHeight, int popupWidth, int popupHeight);

// The pane's text drawn into a blank screen, the cursor where the pane's is.
TextScreen CaptureUserScreen(const TmuxServer& server, const std::string& pane, int clientWidth, int clientHeight,
                             int popupWidth, int popupHeight);

}  // namespace vel::resident
