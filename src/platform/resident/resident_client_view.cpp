/*
 * Rebuilds the part of a tmux client's screen that lies under the pop-up. LayoutFormat and
 * PanesFormat say what tmux is asked, and ReadClientView parses the answer into a ClientView,
 * relying on the same field and line order. PopupCorner then places the pop-up, and DrawClientView
 * draws panes, borders and status lines relative to that corner. Window coordinates count from 0
 * and start below a status line on top, while the text screen counts from 1, hence the repeated
 * offsets.
 */
#include "platform/resident/resident_client_view.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/core/cp437.h"
#include "platform/resident/resident_capture.h"
#include "platform/resident/resident_status_line.h"
#include "platform/resident/resident_tmux_style.h"

namespace vel::resident {

namespace {

// LayoutFormat asks for this many status formats and ReadClientView skips as many lines, so both
// must use the same count.
constexpr int kStatusFormats = 5;

// Blank lines in the middle are kept, since the answer is split by line count; a final line end
// adds no extra line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    out.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

int StatusLinesOf(const std::string& status) {
  if (status == "off") return 0;
  if (status == "on") return 1;
  // Text that is not a number counts as 0 lines.
  return std::clamp(std::atoi(status.c_str()), 0, kStatusFormats);
}

// In a zoomed window only the active pane shows.
bool Visible(const ClientView& v, const PaneBox& p) { return !v.zoomed || p.active; }

bool InsidePane(const PaneBox& p, int x, int y) {
  return x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height;
}

// Whether a cell of the window is a border cell, as tmux decides it for
// the lines' joins: the window's edge beyond its last column and row
// counts as one.
bool IsBorder(const ClientView& v, int x, int y) {
  // In a window 80 wide, x = 80 counts as border and x = 81 does not.
  if (x < 0 || y < 0 || x > v.windowWidth || y > v.windowHeight) return false;
  if (x == v.windowWidth || y == v.windowHeight) return true;
  for (const PaneBox& p : v.panes)
    if (Visible(v, p) && InsidePane(p, x, y)) return false;
  return true;
}

// Exactly two panes side by side (vertical: one above the other), where
// tmux colours half of the border for each.
bool TwoPanes(const ClientView& v, bool aboveEachOther) {
  if (v.panes.size() != 2) return false;
  // One pane's position is enough: in a split of two, the second pane is off 0 in just the
  // direction of the split.
  const PaneBox& second = v.panes[1];
  return aboveEachOther ? second.top != 0 : second.left != 0;
}

// Whether a border cell belongs to a pane's border, which gives it the
// active colour when that pane is the active one.
bool OnBorderOf(const ClientView& v, const PaneBox& p, int x, int y) {
  // The first column to the right of the pane and the first row below it, where its border lies.
  const int ex = p.left + p.width, ey = p.top + p.height;
  if (InsidePane(p, x, y)) return false;
  if (TwoPanes(v, false)) {
    // The left pane has the upper part of the line and the right pane the rest: with a height of
    // 24, rows 0 to 12 and 13 to 23.
    if (p.left == 0 && x == p.width && y <= p.height / 2) return true;
    if (p.left != 0 && x == p.left - 1 && y > p.height / 2) return true;
  } else if ((p.top == 0 || y >= p.top - 1) && y <= ey) {
    if (p.left != 0 && x == p.left - 1) return true;
    if (x == ex) return true;
  }
  if (TwoPanes(v, true)) {
    if (p.top == 0 && y == p.height && x <= p.width / 2) return true;
    if (p.top != 0 && y == p.top - 1 && x > p.width / 2) return true;
  } else if ((p.left == 0 || x >= p.left - 1) && x <= ex) {
    if (p.top != 0 && y == p.top - 1) return true;
    if (y == ey) return true;
  }
  return false;
}

// The line character for a border cell from which of its neighbours are
// border cells too (left, right, up, down).
char32_t BorderCharacter(const ClientView& v, int x, int y) {
  // IsBorder is false for negative coordinates, so the left and top edges are counted as joined
  // here; without this a line that starts at the edge would lose its neighbour there.
  const bool l = x == 0 || IsBorder(v, x - 1, y), r = IsBorder(v, x + 1, y);
  const bool u = y == 0 || IsBorder(v, x, y - 1), d = IsBorder(v, x, y + 1);
  // Ordered: left-right, up-down, corners, joins, cross.
  static constexpr char32_t kSingle[] = {U'─', U'│', U'┌', U'┐', U'└', U'┘', U'┬', U'┴', U'├', U'┤', U'┼'};
  static constexpr char32_t kDouble[] = {U'═', U'║', U'╔', U'╗', U'╚', U'╝', U'╦', U'╩', U'╠', U'╣', U'╬'};
  static constexpr char32_t kHeavy[] = {U'━', U'┃', U'┏', U'┓', U'┗', U'┛', U'┳', U'┻', U'┣', U'┫', U'╋'};
  static constexpr char32_t kSimple[] = {U'-', U'|', U'+', U'+', U'+', U'+', U'+', U'+', U'+', U'+', U'+'};
  const char32_t* set = v.borderLines == "double" ? kDouble
                        : v.borderLines == "heavy" ? kHeavy
                        : v.borderLines == "simple" ? kSimple
                                                    : kSingle;
  // Each neighbour is one bit. Left, right and down give 8 + 4 + 1 = 13, the join that opens
  // downwards.
  const int mask = (l ? 8 : 0) | (r ? 4 : 0) | (u ? 2 : 0) | (d ? 1 : 0);
  switch (mask) {
    case 15: return set[10];
    case 14: return set[7];
    case 13: return set[6];
    case 12: return set[0];
    case 11: return set[9];
    case 10: return set[5];
    case 9: return set[3];
    case 7: return set[8];
    case 6: return set[4];
    case 5: return set[2];
    case 3: return set[1];
    // With one neighbour or none there is no line to continue, so the cell is blank.
    default: return U' ';
  }
}

uint8_t StyleAttribute(const std::string& style) {
  Pen pen;
  ApplyTmuxStyle(pen, style, Pen{});
  return pen.Attribute();
}

void PutCell(TextScreen& screen, int row, int column, uint8_t ch, uint8_t attr) {
  if (TextScreen::Inside(row, column)) screen.Put(row, column, ch, attr);
}

void DrawBorders(const ClientView& v, Corner corner, TextScreen& screen) {
  const uint8_t normal = StyleAttribute(v.borderStyle), active = StyleAttribute(v.activeBorderStyle);
  const int top = WindowTop(v);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kCols; ++column) {
      // With the corner at 0, 0 and one status line on top, screen row 3 is window row 1.
      const int x = corner.left + column - 1, y = corner.top + row - 1 - top;
      // The window's own bounds are checked first, because IsBorder also says yes for the edge
      // just past the last column and row.
      if (x >= v.windowWidth || y < 0 || y >= v.windowHeight || !IsBorder(v, x, y)) continue;
      bool byActive = false;
      for (const PaneBox& p : v.panes)
        if (p.active && Visible(v, p) && OnBorderOf(v, p, x, y)) byActive = true;
      const int byte = cp437::FromUnicode(BorderCharacter(v, x, y));
      PutCell(screen, row, column, byte >= 0 ? static_cast<uint8_t>(byte) : kNoGlyph, byActive ? active : normal);
    }
  }
}

void DrawStatusLines(const ClientView& v, Corner corner, TextScreen& screen) {
  Pen base;
  ApplyTmuxStyle(base, v.statusStyle, Pen{});
  // At the bottom, 2 status lines in a client 50 high start at client row 48; PutCell drops
  // whatever the pop-up does not cover.
  const int first = v.statusTop ? 0 : v.clientHeight - v.statusLines;
  for (int i = 0; i < v.statusLines; ++i) {
    const std::string format = i < static_cast<int>(v.statusFormats.size()) ? v.statusFormats[i] : "";
    const std::vector<Cell> line = DrawStatusLine(format, base, v.clientWidth);
    const int row = first + i - corner.top + 1;
    for (int x = 0; x < static_cast<int>(line.size()); ++x) PutCell(screen, row, x - corner.left + 1, line[x].ch, line[x].attr);
  }
}

}  // namespace

std::string LayoutFormat() {
  // The first line holds fields without spaces, read back by word; styles and status formats can
  // contain spaces, so each has a line of its own.
  std::string f =
      "#{pane_height} #{window_width} #{window_height} #{window_zoomed_flag} #{status} #{status-position} "
      "#{pane-border-lines} #{cursor_x} #{cursor_y}\n#{E:status-style}\n#{E:pane-border-style}\n"
      "#{E:pane-active-border-style}";
  for (int i = 0; i < kStatusFormats; ++i) f += "\n#{E:status-format[" + std::to_string(i) + "]}";
  return f;
}

std::string PanesFormat() { return "#{pane_id} #{pane_left} #{pane_top} #{pane_width} #{pane_height} #{pane_active}"; }

bool ReadClientView(std::string_view answer, ClientView& view) {
  const std::vector<std::string> lines = Lines(answer);
  const size_t fixed = 4 + kStatusFormats;
  if (lines.size() <= fixed) return false;
  std::istringstream first(lines[0]);
  std::string status, position;
  int zoomed = 0, activeHeight = 0;
  if (!(first >> activeHeight >> view.windowWidth >> view.windowHeight >> zoomed >> status >> position >>
        view.borderLines >> view.cursorColumn >> view.cursorRow) ||
      activeHeight < 0 || lines.size() < fixed + activeHeight)
    return false;
  view.zoomed = zoomed != 0;
  view.statusLines = StatusLinesOf(status);
  view.statusTop = position == "top";
  view.statusStyle = lines[1];
  view.borderStyle = lines[2];
  view.activeBorderStyle = lines[3];
  view.statusFormats.assign(lines.begin() + 4, lines.begin() + fixed);
  std::string activeCapture;
  for (size_t i = fixed; i < fixed + activeHeight; ++i) activeCapture += lines[i] + "\n";
  view.panes.clear();
  for (size_t i = fixed + activeHeight; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    PaneBox p;
    int active = 0;
    if (!(in >> p.id >> p.left >> p.top >> p.width >> p.height >> active)) return false;
    p.active = active != 0;
    // Only the active pane's text is in this answer; the other panes' text is not filled in here.
    if (p.active) p.captured = activeCapture;
    view.panes.push_back(std::move(p));
  }
  return !view.panes.empty();
}

int WindowTop(const ClientView& view) { return view.statusTop ? view.statusLines : 0; }

// For a client of 100 x 40 and a pop-up of 80 x 25, an active pane at 50, 20 gives the corner 20,
// 15. A pop-up larger than the client stays at 0. The result must agree with where the key binding
// opens the pop-up, or the drawn cells would be shifted.
Corner PopupCorner(const ClientView& view, int popupWidth, int popupHeight) {
  Corner c;
  for (const PaneBox& p : view.panes) {
    if (!p.active) continue;
    // A zoomed pane fills the window, so its own position does not apply.
    const int left = view.zoomed ? 0 : p.left, top = (view.zoomed ? 0 : p.top) + WindowTop(view);
    c.left = std::max(0, std::min(left, view.clientWidth - popupWidth));
    c.top = std::max(0, std::min(top, view.clientHeight - popupHeight));
  }
  return c;
}

bool PaneUnderPopup(const ClientView& view, const PaneBox& pane, Corner corner, int popupWidth, int popupHeight) {
  if (!Visible(view, pane)) return false;
  const int left = view.zoomed ? 0 : pane.left, top = (view.zoomed ? 0 : pane.top) + WindowTop(view);
  const int width = view.zoomed ? view.windowWidth : pane.width, height = view.zoomed ? view.windowHeight : pane.height;
  // Rectangles that only touch do not overlap: a pane starting at column 80 is not under a pop-up
  // covering columns 0 to 79.
  return left < corner.left + popupWidth && left + width > corner.left && top < corner.top + popupHeight &&
         top + height > corner.top;
}

void DrawClientView(const ClientView& v, Corner corner, TextScreen& screen) {
  const int top = WindowTop(v);
  for (const PaneBox& p : v.panes) {
    if (!Visible(v, p)) continue;
    const int left = v.zoomed ? 0 : p.left, paneTop = v.zoomed ? 0 : p.top;
    // Negative offsets are normal for a pane that begins above or left of the corner.
    DrawCapturedPane(p.captured, screen, paneTop + top - corner.top, left - corner.left);
    if (!p.active) continue;
    // The pane's cursor counts from 0, hence the + 1; the clamp keeps it on the screen when the
    // pop-up does not cover it.
    screen.cursorRow = std::clamp(paneTop + top + v.cursorRow - corner.top + 1, 1, TextScreen::kRows);
    screen.cursorColumn = std::clamp(left + v.cursorColumn - corner.left + 1, 1, TextScreen::kCols);
  }
  // Borders and status lines come after the panes, so they win where captured text runs past its
  // pane.
  if (!v.zoomed) DrawBorders(v, corner, screen);
  DrawStatusLines(v, corner, screen);
}

}  // namespace vel::resident
