// The frames the terminal backend writes, read back by a small model of an
// xterm: after every frame the terminal must show exactly the text screen,
// glyph and colours, however the frames before it left the terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/terminal/internal/terminal_colours.h"
#include "platform/terminal/terminal_io.h"
#include "pty_pair.h"

namespace vel {
namespace {

using test::PtyPair;

struct ModelCell {
  char32_t glyph = U' ';
  CellStyle style;  // foreground/background -1: the terminal's default
  bool operator==(const ModelCell&) const = default;
};

// The part of an xterm that the frames use: cursor addressing, clearing,
// SGR, UTF-8 text with automatic margins and the late wrap. Anything else
// in the stream fails the test, so a stray sequence is seen too.
class XtermModel {
 public:
  XtermModel(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (b < 0x20) {
        ADD_FAILURE() << "control byte " << int(b) << " sent";
        ++i;
      } else {
        i = Text(bytes, i);
      }
    }
  }
  const ModelCell& At(int row, int column) const { return cells_[(row - 1) * columns_ + (column - 1)]; }

 private:
  size_t Escape(const std::string& s, size_t i) {
    if (i >= s.size()) return i;
    if (s[i] == '(' || s[i] == ')') return i + 2;  // a character set: always ASCII here
    if (s[i] == '=' || s[i] == '>') return i + 1;
    if (s[i] != '[') {
      ADD_FAILURE() << "unexpected ESC " << s[i];
      return i + 1;
    }
    size_t j = ++i;
    while (j < s.size() && (s[j] < 0x40 || s[j] > 0x7e)) ++j;
    const std::string params = s.substr(i, j - i);
    Csi(params, j < s.size() ? s[j] : '?');
    return j + 1;
  }

  static std::vector<int> Numbers(const std::string& p) {
    std::vector<int> v;
    int n = -1;
    for (char c : p) {
      if (c >= '0' && c <= '9') {
        n = (n < 0 ? 0 : n * 10) + (c - '0');
      } else if (c == ';') {
        v.push_back(n);
        n = -1;
      }
    }
    v.push_back(n);
    return v;
  }

  void Csi(const std::string& params, char final) {
    if (!params.empty() && params[0] == '?') return;  // private modes: the cursor, the mouse
    const std::vector<int> n = Numbers(params);
    switch (final) {
      case 'H':
        row_ = n[0] > 0 ? n[0] : 1;
        column_ = n.size() > 1 && n[1] > 0 ? n[1] : 1;
        return;
      case 'J':
        ASSERT_EQ(n[0], 2) << "only whole clears are expected";
        for (ModelCell& c : cells_) c = ModelCell{U' ', Background()};
        return;
      case 'm':
        Sgr(n);
        return;
      case 'q':  // the cursor's shape
      case 't':  // the window title stack
      case 'r':  // the scrolling region, set whole by curses
      case 'h':  // modes curses sets (insert off, and so on)
      case 'l':
        return;
      default:
        ADD_FAILURE() << "unexpected CSI " << params << final;
    }
  }

  CellStyle Background() const {
    CellStyle s;
    s.background = style_.background;
    return s;
  }

  void Sgr(const std::vector<int>& n) {
    for (size_t k = 0; k < n.size(); ++k) {
      const int p = n[k] < 0 ? 0 : n[k];
      if (p == 0) style_ = CellStyle{};
      else if (p == 1) style_.bold = true;
      else if (p == 2) style_.dim = true;
      else if (p == 4) style_.underline = true;
      else if (p == 5) style_.blink = true;
      else if (p == 7) style_.reverse = true;
      else if (p >= 30 && p <= 37) style_.foreground = p - 30;
      else if (p == 39) style_.foreground = -1;
      else if (p >= 40 && p <= 47) style_.background = p - 40;
      else if (p == 49) style_.background = -1;
      else if (p >= 90 && p <= 97) style_.foreground = p - 90 + 8;
      else if (p >= 100 && p <= 107) style_.background = p - 100 + 8;
      else if ((p == 38 || p == 48) && k + 2 < n.size() && n[k + 1] == 5) {
        (p == 38 ? style_.foreground : style_.background) = n[k + 2];
        k += 2;
      } else {
        ADD_FAILURE() << "unexpected SGR " << p;
      }
    }
  }

  size_t Text(const std::string& s, size_t i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    if (column_ > columns_) {  // the late wrap: the character goes to the next line
      column_ = 1;
      if (row_ < rows_) ++row_;
    }
    cells_[(row_ - 1) * columns_ + (column_ - 1)] = ModelCell{cp, style_};
    ++column_;
    return i + length;
  }

  int rows_, columns_;
  std::vector<ModelCell> cells_;
  int row_ = 1, column_ = 1;
  CellStyle style_;
};

ModelCell Expected(const TextScreen& s, int row, int column) {
  CellStyle st = StyleOf(s.AttrAt(row, column), ColourDepth::Sixteen);
  const char32_t glyph = st.hidden ? U' ' : cp437::ToUnicode(s.CharAt(row, column));
  st.hidden = false;
  return ModelCell{glyph, st};
}

void ExpectTerminalShows(const XtermModel& terminal, const TextScreen& screen, int frame) {
  for (int r = 1; r <= TextScreen::kRows; ++r)
    for (int c = 1; c <= TextScreen::kCols; ++c)
      ASSERT_EQ(terminal.At(r, c), Expected(screen, r, c)) << "frame " << frame << ", row " << r << ", column " << c;
}

TEST(TerminalFrames, EveryFrameLeavesTheTerminalShowingExactlyTheScreen) {
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  // The exact size puts the last cell in the terminal's own corner; a
  // wider one leaves room to the right that must stay blank.
  for (const int columns : {80, 100}) {
    PtyPair pty(25, columns);
    auto io = OpenTerminalOn(pty.terminal, pty.terminal, "xterm-256color");
    XtermModel terminal(25, columns);
    std::mt19937 random(columns);
    // Attributes that take colours, brightness and blink on and off again.
    const uint8_t attributes[] = {0x07, 0x1E, 0x70, 0x0F, 0x8C, 0x4F, 0x17, 0xF0, 0x08};
    auto anyAttribute = [&] { return attributes[random() % std::size(attributes)]; };
    for (int frame = 0; frame < 40; ++frame) {
      // Runs of changes, single cells with short gaps between, a whole row.
      const int changes = frame == 0 ? 0 : 1 + static_cast<int>(random() % 12);
      for (int k = 0; k < changes; ++k) {
        const int row = 1 + static_cast<int>(random() % TextScreen::kRows);
        const int from = 1 + static_cast<int>(random() % TextScreen::kCols);
        const int length = k % 4 == 0 ? TextScreen::kCols : 1 + static_cast<int>(random() % 6);
        const uint8_t attr = anyAttribute();
        for (int c = from; c < from + length && c <= TextScreen::kCols; c += 1 + (k % 3 == 1 ? 2 : 0))
          io->screen.Put(row, c, static_cast<uint8_t>(random() % 256), attr);
      }
      io->screen.cursorVisible = frame % 3 != 0;
      io->screen.cursorRow = 1 + frame % TextScreen::kRows;
      io->screen.cursorColumn = 1 + (frame * 7) % TextScreen::kCols;
      io->Present();
      terminal.Feed(pty.Drain(5));
      ExpectTerminalShows(terminal, io->screen, frame);
      if (HasFatalFailure()) return;
    }
    for (int c = TextScreen::kCols + 1; c <= columns; ++c)
      EXPECT_EQ(terminal.At(25, c).glyph, U' ') << "written beyond the screen at column " << c;
  }
}

// The backend on the pty of a terminal of the type, one cell shown and
// the bytes of that frame read away.
std::unique_ptr<Io> ShowingOneCell(PtyPair& pty, const char* type, int row, int column, uint8_t ch) {
  setenv("LC_ALL", "C.UTF-8", 1);
  auto io = OpenTerminalOn(pty.terminal, pty.terminal, type);
  io->screen.Put(row, column, ch, 0x1E);
  io->Present();
  pty.Drain();
  return io;
}

TEST(TerminalFrames, ReadingKeysAfterAResizeSendsNothing) {
  PtyPair pty(25, 80);
  auto io = ShowingOneCell(pty, "xterm-256color", 5, 5, 'A');
  // Curses resizes its own copy of the screen; were it to draw that, the
  // frame just sent would be wiped by a blank one at the next key.
  pty.Resize(30, 100);
  raise(SIGWINCH);
  io->WaitForKey(50);
  EXPECT_NE(pty.Drain().find('A'), std::string::npos) << "the frame was not sent again after the resize";
  pty.Type("k");
  ASSERT_TRUE(io->WaitForKey(2000));
  EXPECT_EQ(io->ReadKey(), Key::Char('k'));
  EXPECT_EQ(pty.Drain(), "") << "reading a key sent screen output";
}

TEST(TerminalFrames, LeavingClearsTheLastRowWithoutShiftingIt) {
  // tmux's own description, as a pop-up has it: curses clears the last row
  // as it leaves, and an insert there would shift the row on the client.
  PtyPair pty(25, 80);
  auto io = ShowingOneCell(pty, "tmux-256color", 25, 80, 'Z');
  io->ReleaseDisplay();
  const std::string out = pty.Drain();
  EXPECT_EQ(out.find("\x1b[1@"), std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("\x1b[25;1H\x1b[K"), std::string::npos) << testing::PrintToString(out);
}

}  // namespace
}  // namespace vel
