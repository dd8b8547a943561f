// What a tmux client shows, put together from what tmux tells of it: every
// pane of the window at its place, the borders between them in their
// colours, and the status lines. A pop-up draws over exactly this, so the
// part of it that it covers becomes the text screen the program starts from.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text_screen.h"

namespace vel::resident {

struct PaneBox {
  std::string id;                                // "%3"
  int left = 0, top = 0, width = 0, height = 0;  // in the window
  bool active = false;
  std::string captured;  // `capture-pane -p -e`; the active pane's comes with the layout
};

struct ClientView {
  int clientWidth = 0, clientHeight = 0;
  int windowWidth = 0, windowHeight = 0;
  bool zoomed = false;  // only the active pane shows
  int statusLines = 0;
  bool statusTop = false;
  std::vector<std::string> statusFormats;  // expanded, one per line
  std::string statusStyle, borderStyle, activeBorderStyle;
  std::string borderLines = "single";  // pane-border-lines
  std::vector<PaneBox> panes;          // in tmux's order
  int cursorColumn = 0, cursorRow = 0;  // 0-based, in the active pane
};

// Reads tmux's answer to three commands on the active pane: display-message
// with LayoutFormat (the active pane's height first, the window, styles and
// status formats), capture-pane (that many lines, the active pane's text)
// and list-panes with PanesFormat (a line per pane); false when it is not
// one.
bool ReadClientView(std::string_view answer, ClientView& view);
std::string LayoutFormat();
std::string PanesFormat();

// The client's top line of the window, below a status line at the top.
int WindowTop(const ClientView& view);

// Where the pop-up stands on the client: over the active pane's corner,
// moved up and left as far as it must be to fit.
struct Corner {
  int left = 0, top = 0;
};
Corner PopupCorner(const ClientView& view, int popupWidth, int popupHeight);

// Whether any cell of the pane shows under a pop-up at corner.
bool PaneUnderPopup(const ClientView& view, const PaneBox& pane, Corner corner, int popupWidth, int popupHeight);

// Draws the client's cells from corner on into the screen, its cursor where
// the active pane's is.
void DrawClientView(const ClientView& view, Corner corner, TextScreen& screen);

}  // namespace vel::resident
