/*
 * Gathers the text of the panes a pop-up would cover and has it drawn into a TextScreen. The first
 * tmux command gives the layout and the active pane's text; the pop-up's corner then tells which
 * other panes lie under it, and a second command captures all of those. Without a layout the
 * screen is returned as constructed, while a failed second command still lets the rest be drawn.
 */
#include "platform/resident/internal/resident_pane_screen.h"

#include <string_view>
#include <vector>

#include "platform/resident/resident_client_view.h"

namespace vel::resident {

namespace {

// Each capture is exactly as many lines as its pane is high.
void TakeCaptures(std::string_view output, const std::vector<PaneBox*>& panes) {
  size_t at = 0;
  for (PaneBox* p : panes) {
    // Height alone marks the cut: with heights 2 and 3, the first two lines go to one pane and the
    // next three to the other.
    const size_t start = at;
    for (int line = 0; line < p->height && at < output.size(); ++line) {
      const size_t end = output.find('\n', at);
      at = end == std::string_view::npos ? output.size() : end + 1;
    }
    p->captured = std::string(output.substr(start, at - start));
  }
}

}  // namespace

TextScreen CaptureUserScreen(TmuxControl& tmux, const std::string& pane, int clientWidth, int clientHeight,
                             int popupWidth, int popupHeight) {
  TextScreen screen;
  // One tmux command for the layout and the active pane's text; another
  // only for the other panes under the pop-up.
  const TmuxResult layout =
      tmux.Run({"display-message", "-p", "-t", pane, LayoutFormat(), ";", "capture-pane", "-p", "-e", "-t", pane, ";",
                "list-panes", "-t", pane, "-F", PanesFormat()},
               pane);
  ClientView view;
  if (!layout.ran || !ReadClientView(layout.output, view)) return screen;
  view.clientWidth = clientWidth;
  view.clientHeight = clientHeight;
  const Corner corner = PopupCorner(view, popupWidth, popupHeight);
  std::vector<std::string> captures;
  std::vector<PaneBox*> shown;
  for (PaneBox& p : view.panes) {
    if (p.active || !PaneUnderPopup(view, p, corner, popupWidth, popupHeight)) continue;
    if (!captures.empty()) captures.push_back(";");
    for (const char* w : {"capture-pane", "-p", "-e", "-t"}) captures.emplace_back(w);
    captures.push_back(p.id);
    // Same order as the capture commands, since TakeCaptures matches output to panes by position.
    shown.push_back(&p);
  }
  if (!captures.empty()) {
    const TmuxResult captured = tmux.Run(captures, pane);
    if (captured.ran) TakeCaptures(captured.output, shown);
  }
  DrawClientView(view, corner, screen);
  return screen;
}

}  // namespace vel::resident
