// What a tmux client shows under a pop-up, put together from tmux's answers:
// the panes at their places, the borders in their colours, the status line.
#include "platform/resident/resident_client_view.h"

#include <gtest/gtest.h>

#include "platform/resident/resident_status_line.h"
#include "platform/resident/resident_tmux_style.h"

namespace vel::resident {
namespace {

// Layout answers are composed as text, read into a ClientView, and drawn as the part of the client
// that lies under a pop-up. Answer writes the text, ViewOf has ReadClientView parse it and fills
// in the panes, PopupCorner chooses the corner, and DrawClientView paints from there into a
// TextScreen. Pane places and corners count from 0, screen rows and columns from 1, so a screen
// row shows the client row corner.top + row - 1. The last two tests call the status line and style
// functions directly.
constexpr uint8_t kPlain = 0x07, kGreen = 0x02, kBlackOnGreen = 0x20;

// tmux's answer to the layout question: the first lines, the active pane's
// text (as many lines as the first number says), then one line per pane.
std::string Answer(const std::string& first, const std::vector<std::string>& panes,
                   const std::string& activeText = "") {
  // The reader goes by the order of the lines, so the empty ones after the status format must
  // stay. The active pane's text comes before the pane lines.
  std::string a = first + "\nbg=green,fg=black\ndefault\nfg=green\n";
  a += "#[align=left]L#[align=right]R\n\n\n\n\n" + activeText;
  for (const std::string& p : panes) a += p + "\n";
  return a;
}

// A view whose first line lacks the active pane's height, which is 0 here:
// each pane's text is filled in after.
ClientView ViewOf(const std::string& first, const std::vector<std::string>& panes, int width, int height) {
  ClientView v;
  // The 0 put in front says that no lines of pane text follow, so the pane lines come straight
  // after the head.
  EXPECT_TRUE(ReadClientView(Answer("0 " + first, panes), v));
  v.clientWidth = width;
  v.clientHeight = height;
  // Each line names its pane and its row in it, so a piece of text on the screen tells which pane
  // and line was drawn there.
  for (PaneBox& p : v.panes)
    for (int i = 0; i < p.height; ++i) p.captured += p.id + " line " + std::to_string(i) + "\n";
  return v;
}

TEST(ClientView, ReadFromTmuxsAnswer) {
  // A pane line holds the id, left, top, width, height and the active flag: %7 starts at column 0,
  // row 21, and is 100 wide and 8 high.
  const ClientView v = ViewOf("100 29 0 on top double 3 4", {"%1 0 0 100 20 0", "%7 0 21 100 8 1"}, 100, 30);
  EXPECT_EQ(v.windowWidth, 100);
  EXPECT_EQ(v.windowHeight, 29);
  EXPECT_FALSE(v.zoomed);
  // The word "on" stands for one status line; a number such as 2 is given as it is, and "off" is
  // none.
  EXPECT_EQ(v.statusLines, 1);
  EXPECT_TRUE(v.statusTop);
  EXPECT_EQ(v.borderLines, "double");
  EXPECT_EQ(v.cursorColumn, 3);
  EXPECT_EQ(v.cursorRow, 4);
  EXPECT_EQ(v.statusStyle, "bg=green,fg=black");
  EXPECT_EQ(v.activeBorderStyle, "fg=green");
  ASSERT_EQ(v.panes.size(), 2u);
  EXPECT_EQ(v.panes[1].id, "%7");
  EXPECT_EQ(v.panes[1].top, 21);
  EXPECT_TRUE(v.panes[1].active);
  ClientView bad;
  EXPECT_FALSE(ReadClientView("", bad));
  // The pane line is well formed here; the first line ends after the window's height, which is
  // enough to refuse the answer.
  EXPECT_FALSE(ReadClientView(Answer("0 100 29", {"%1 0 0 100 29 1"}), bad));
  EXPECT_FALSE(ReadClientView(Answer("0 100 29 0 on top single 0 0", {}), bad)) << "no pane";
  EXPECT_FALSE(ReadClientView(Answer("3 100 29 0 on top single 0 0", {"%1 0 0 100 3 1"}), bad))
      << "the active pane's text short of its height";
  ClientView withText;
  // The text goes to the pane whose active flag is set, here the second, although it stands before
  // both pane lines. Its escape sequence is kept as it came.
  ASSERT_TRUE(ReadClientView(Answer("2 100 29 0 on top single 0 0", {"%1 0 0 50 29 0", "%2 51 0 49 2 1"},
                                    "first\n\x1b[31msecond\n"),
                             withText));
  EXPECT_EQ(withText.panes[0].captured, "");
  EXPECT_EQ(withText.panes[1].captured, "first\n\x1b[31msecond\n") << "the active pane's text, with the layout";
}

TEST(ClientView, ThePopupOverTheActivePanesCornerMovedInToFit) {
  const struct {
    const char* what;
    std::string first, pane;
    int width, height;
    // The expected corner is the pane's own, lowered by the status lines at the top, but no
    // further than the pop-up still fits. The pane at column 51 of a 100-column client gives 100 -
    // 80 = 20, and the one at row 30 of 40 gives 40 - 25 = 15. With two status lines on top, row 3
    // becomes 3 + 2 = 5.
    int top, left;
  } cases[] = {
      {"the only pane", "80 25 0 off bottom single 0 0", "%0 0 0 80 25 1", 80, 25, 0, 0},
      {"a pane on the right with room", "200 50 0 off bottom single 0 0", "%0 51 0 149 50 1", 200, 50, 0, 51},
      {"a pane on the right, moved in", "100 40 0 off bottom single 0 0", "%0 51 0 49 40 1", 100, 40, 0, 20},
      {"a pane below, moved up", "80 40 0 off bottom single 0 0", "%0 0 30 80 10 1", 80, 40, 15, 0},
      {"below a status line at the top", "80 39 0 on top single 0 0", "%0 0 0 80 39 1", 80, 40, 1, 0},
      {"below two status lines at the top", "80 38 0 2 top single 0 0", "%0 0 3 80 35 1", 80, 40, 5, 0},
      {"a status line at the bottom moves nothing", "80 39 0 on bottom single 0 0", "%0 0 0 80 39 1", 80, 40, 0,
       0},
      {"a client smaller than 80x25", "60 20 0 off bottom single 0 0", "%0 0 0 60 20 1", 60, 20, 0, 0},
  };
  for (const auto& c : cases) {
    const ClientView v = ViewOf(c.first, {c.pane}, c.width, c.height);
    // The pop-up is cut to the client's size first; with 80 columns in a client of 60 the room
    // left would be negative.
    const Corner corner = PopupCorner(v, std::min(80, c.width), std::min(25, c.height));
    EXPECT_EQ(corner.top, c.top) << c.what;
    EXPECT_EQ(corner.left, c.left) << c.what;
  }
}

// 100 x 30, the lower pane of 8 rows active; the pop-up moved up 5 rows.
TEST(ClientView, PanesAtTheirPlacesAndTheBorderHalfColouredForTwoPanes) {
  const ClientView v = ViewOf("100 30 0 off bottom single 2 1", {"%1 0 0 100 21 0", "%2 0 22 100 8 1"}, 100, 30);
  const Corner corner = PopupCorner(v, 80, 25);
  // The rows below are worked out from this corner, so the test stops if it is another.
  ASSERT_EQ(corner.top, 5);
  TextScreen s;
  DrawClientView(v, corner, s);
  // Screen row 1 is window row 5. Row 16 is window row 20, the last of the upper pane's 21 lines,
  // row 17 the border at 21, and row 18 the lower pane's first line at 22.
  EXPECT_EQ(s.RowText(1).substr(0, 12), "%1 line 5   ");
  EXPECT_EQ(s.RowText(16).substr(0, 12), "%1 line 20  ");
  EXPECT_EQ(s.RowText(17), std::string(80, '\xC4')) << "the border between them";
  EXPECT_EQ(s.RowText(18).substr(0, 12), "%2 line 0   ") << "the lower pane at its true place";
  // The corner is at column 0, so screen column 51 is window column 50, and the colour changes
  // right after it, at the middle of the 100 columns.
  EXPECT_EQ(s.AttrAt(17, 51), kPlain) << "the upper pane's half of the border";
  EXPECT_EQ(s.AttrAt(17, 52), kGreen) << "the active pane's half";
  // The cursor is given within the active pane, as column 2, row 1. The row is 22 + 1 - 5 + 1 = 19
  // and the column 0 + 2 + 1 = 3.
  EXPECT_EQ(s.cursorRow, 19);
  EXPECT_EQ(s.cursorColumn, 3);
}

// Left pane active and full height; the right half split in two.
TEST(ClientView, JoinsOfTheBordersAndTheActivePanesColour) {
  const ClientView v =
      ViewOf("100 30 0 off bottom single 0 0", {"%1 0 0 50 30 1", "%2 51 0 49 14 0", "%3 51 15 49 15 0"}, 100, 30);
  TextScreen s;
  // PopupCorner would put the pop-up at column 0 here, as the active pane starts there. The corner
  // is set by hand so that the right edge of the client is drawn.
  DrawClientView(v, Corner{.left = 20, .top = 0}, s);  // columns 21 to 100
  const int border = 51 - 20;           // window column 50
  EXPECT_EQ(s.CharAt(1, border), 0xB3) << "│";
  // Screen row 15 is window row 14, the free row between the two right panes.
  EXPECT_EQ(s.CharAt(15, border), 0xC3) << "├ where the right half's border meets it";
  EXPECT_EQ(s.CharAt(15, border + 1), 0xC4) << "─";
  EXPECT_EQ(s.CharAt(25, border), 0xB3);
  // With three panes the border is not coloured by halves: a cell takes the active colour where it
  // touches the active pane. The join does, the next cell to its right does not.
  EXPECT_EQ(s.AttrAt(1, border), kGreen) << "beside the active pane";
  EXPECT_EQ(s.AttrAt(15, border), kGreen);
  EXPECT_EQ(s.AttrAt(15, border + 1), kPlain) << "between the other two";
  // The string counts from 0, so this index is screen column 32, or window column 51, where %3
  // starts.
  EXPECT_EQ(s.RowText(16).substr(border, 10), "%3 line 0 ");
}

TEST(ClientView, AZoomedPaneAloneWithoutBorders) {
  // The box of %2 still lies over rows 22 to 29 of the zoomed pane. Drawing it, or a border beside
  // it, would spoil the lines checked below.
  const ClientView v = ViewOf("100 30 1 off bottom single 0 0", {"%1 0 0 100 30 1", "%2 0 22 100 8 0"}, 100, 30);
  TextScreen s;
  DrawClientView(v, PopupCorner(v, 80, 25), s);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(s.RowText(row).substr(0, 10), "%1 line " + std::to_string(row - 1) + (row <= 10 ? " " : ""));
}

TEST(ClientView, TheStatusLineWhereItFalls) {
  // The pane starts at client row 1, below the status line, but a client of 25 rows has no room to
  // move the pop-up down. The corner stays at row 0 and the status line is in view.
  ClientView top = ViewOf("100 24 0 on top single 0 0", {"%1 0 0 100 24 1"}, 100, 25);
  TextScreen s;
  DrawClientView(top, PopupCorner(top, 80, 25), s);
  EXPECT_EQ(s.CharAt(1, 1), 'L');
  EXPECT_EQ(s.AttrAt(1, 1), kBlackOnGreen);
  EXPECT_EQ(s.AttrAt(1, 80), kBlackOnGreen) << "filled with the status style";
  EXPECT_EQ(s.RowText(2).substr(0, 10), "%1 line 0 ");
  ClientView bottom = ViewOf("100 29 0 on bottom single 0 0", {"%1 0 0 100 29 1"}, 100, 30);
  TextScreen b;
  // The last screen row is client row 29, the status line, and the last screen column is client
  // column 99, where the right-aligned part ends.
  DrawClientView(bottom, Corner{.left = 20, .top = 5}, b);
  EXPECT_EQ(b.CharAt(25, 80), 'R') << "the last column of the client";
  EXPECT_EQ(b.CharAt(25, 1), ' ') << "the left part lies outside the pop-up";
  EXPECT_EQ(b.RowText(24).substr(0, 10), std::string(10, ' '));
  DrawClientView(bottom, Corner{.left = 0, .top = 5}, b);
  EXPECT_EQ(b.RowText(24).substr(0, 10), "%1 line 28");
}

TEST(StatusLine, PartsAlignedAndColouredAsTmuxDrawsThem) {
  // tmux 3.3a's default format, expanded.
  const std::string line =
      "#[align=left range=left default]#[push-default][main] #[pop-default]#[norange default]"
      "#[list=on align=left]#[list=left-marker]<#[list=right-marker]>#[list=on]"
      "#[range=window|0 list=focus default]#[push-default]0:bash*#[pop-default]#[norange list=on default] "
      "#[range=window|1 default]#[push-default]1:sh #[pop-default]#[norange default]"
      "#[nolist align=right range=right default]#[push-default]#[fg=red,bg=yellow]RIGHT#[default] end"
      "#[pop-default]#[norange default]";
  // The pen holds adapter numbers, black 0 on green 2, which make the attribute 0x20.
  Pen base;
  base.foreground = 0;
  base.background = 2;
  const std::vector<Cell> cells = DrawStatusLine(line, base, 40);
  std::string text;
  for (const Cell& c : cells) text += static_cast<char>(c.ch);
  // The right part is nine characters and ends in the last of the 40 cells, so it starts at cell
  // 31. The list's markers < and > are not drawn as text.
  EXPECT_EQ(text, "[main] 0:bash* 1:sh            RIGHT end");
  EXPECT_EQ(cells[0].attr, kBlackOnGreen);
  EXPECT_EQ(cells[31].attr, 0x64) << "red on brown (yellow on the adapter)";
  // The default inside the right part goes back to the base pen, not to the terminal's grey on
  // black.
  EXPECT_EQ(cells[39].attr, kBlackOnGreen);
  // Three characters in nine cells leave six, three on each side.
  const std::vector<Cell> centred = DrawStatusLine("#[align=centre]mid", base, 9);
  EXPECT_EQ(centred[3].ch, 'm');
  const std::vector<Cell> cut = DrawStatusLine("#[align=left]abcdef", base, 3);
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[2].ch, 'c');
}

TEST(TmuxStyle, ColoursAndModes) {
  // The result is an adapter number, with 8 added for bright: blue is 1 and bright blue 9. An
  // unknown name gives -1 just as "default" does, so the result does not tell the two apart.
  EXPECT_EQ(TmuxColour("red"), 4);
  EXPECT_EQ(TmuxColour("yellow"), 6);
  EXPECT_EQ(TmuxColour("brightblue"), 9);
  EXPECT_EQ(TmuxColour("colour2"), 2);
  EXPECT_EQ(TmuxColour("color196"), 4) << "the nearest: red";
  EXPECT_EQ(TmuxColour("#0000aa"), 1);
  EXPECT_EQ(TmuxColour("default"), -1);
  EXPECT_EQ(TmuxColour("nonsense"), -1);
  Pen p;
  // Commas and blanks both separate the parts. Bold lifts white from 7 to 15, which over blue 1
  // gives 0x1F.
  ApplyTmuxStyle(p, "fg=white,bg=blue bold", Pen{});
  EXPECT_EQ(p.Attribute(), 0x1F);
  // The pen still has the bold and the blue from the line before; "default" must clear both.
  ApplyTmuxStyle(p, "default", Pen{});
  EXPECT_EQ(p.Attribute(), kPlain);
  // Reverse swaps the halves of 0x07. Italics and the range leave no mark in the attribute.
  ApplyTmuxStyle(p, "reverse,italics,range=left", Pen{});
  EXPECT_EQ(p.Attribute(), 0x70);
}

}  // namespace
}  // namespace vel::resident
