/*
 * Builds the starting screen from a single tmux run that tells where the pane stands and captures
 * its text. CaptureUserScreen hands the first line to ReadPanePlace, has PaneOffset work out the
 * shift, and moves both text and cursor by it. If the run fails or its first line cannot be read,
 * the screen is returned undrawn.
 */
#include "platform/resident_pane_screen.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/resident_capture.h"

namespace vel::resident {

namespace {

// ReadPanePlace reads these six fields in this order; change both together.
constexpr const char* kPlaceFormat =
    "#{pane_left} #{pane_top} #{cursor_x} #{cursor_y} #{status} #{status-position}";

int StatusLinesOf(const std::string& status) {
  if (status == "off") return 0;
  if (status == "on") return 1;
  return std::clamp(std::atoi(status.c_str()), 0, 5);
}

// Where tmux puts the pop-up along one axis: at the pane, moved in so that
// it fits the client.
int PopupStart(int paneStart, int popupExtent, int clientExtent) {
  // A pane at column 50 with a pop-up of 80 in a client of 100 gives 20; a pop-up larger than the
  // client starts at 0.
  return std::max(0, std::min(paneStart, clientExtent - popupExtent));
}

}  // namespace

bool ReadPanePlace(std::string_view line, PanePlace& place) {
  std::istringstream in{std::string(line)};
  std::string status, position;
  if (!(in >> place.left >> place.top >> place.cursorColumn >> place.cursorRow >> status >> position)) return false;
  // A status line at the bottom does not push the panes down, so it counts as 0.
  place.statusLines = position == "top" ? StatusLinesOf(status) : 0;
  return true;
}

Offset PaneOffset(const PanePlace& place, int clientWidth, int clientHeight, int popupWidth, int popupHeight) {
  const int paneTop = place.top + place.statusLines;
  Offset o;
  // In the example at PopupStart this is 50 - 20 = 30 columns to the right.
  o.columns = place.left - PopupStart(place.left, popupWidth, clientWidth);
  o.rows = paneTop - PopupStart(paneTop, popupHeight, clientHeight);
  return o;
}

TextScreen CaptureUserScreen(const TmuxServer& server, const std::string& pane, int clientWidth, int clientHeight,
                             int popupWidth, int popupHeight) {
  TextScreen screen;
  // The ";" is a word of its own, which tmux takes as the end of one command, so the place comes
  // out ahead of the pane's text.
  const TmuxResult r = RunTmux(server, {"display-message", "-p", "-t", pane, kPlaceFormat, ";", "capture-pane",
                                        "-p", "-e", "-t", pane});
  const size_t firstLineEnd = r.output.find('\n');
  PanePlace place;
  if (!r.ran || firstLineEnd == std::string::npos || !ReadPanePlace(r.output.substr(0, firstLineEnd), place))
    return screen;
  const Offset o = PaneOffset(place, clientWidth, clientHeight, popupWidth, popupHeight);
  DrawCapturedPane(std::string_view(r.output).substr(firstLineEnd + 1), screen, o.rows, o.columns);
  // tmux counts the cursor from 0, the screen from 1. The clamp keeps it on the screen when the
  // pane reaches beyond.
  screen.cursorRow = std::clamp(place.cursorRow + 1 + o.rows, 1, TextScreen::kRows);
  screen.cursorColumn = std::clamp(place.cursorColumn + 1 + o.columns, 1, TextScreen::kCols);
  return screen;
}

}  // namespace vel::resident
