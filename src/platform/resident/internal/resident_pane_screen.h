// The text screen an activation starts from: what the tmux client shows
// under the pop-up (the panes, their borders, the status line), placed
// where the pop-up covers it.
#pragma once
#include <string>

#include "platform/resident/resident_control.h"
#include "platform/core/text_screen.h"

namespace vel::resident {

// The client's cells under a pop-up of the given size over the pane, the
// cursor where the pane's is; a blank screen when tmux does not answer.
TextScreen CaptureUserScreen(TmuxControl& tmux, const std::string& pane, int clientWidth, int clientHeight,
                             int popupWidth, int popupHeight);

}  // namespace vel::resident
