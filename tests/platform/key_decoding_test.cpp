// The key decoding table per terminal type: the bytes each terminal sends,
// and the keys and presses the program must see.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <sys/ioctl.h>
#include <vector>

#include "pipe_terminal.h"

namespace vel {

// Readable failures: "Ext 72", "Char 132", "Press R 25,80".
void PrintTo(const InputEvent& e, std::ostream* os) {
  // GoogleTest finds PrintTo by the namespace of its argument, so it has to stand in vel beside
  // InputEvent and not in the unnamed namespace below.
  if (e.kind == InputEvent::PressIn)
    *os << "Press " << (e.button == MouseButton::Left ? "L " : "R ") << e.row << "," << e.column;
  else if (e.kind == InputEvent::ResizeIn)
    *os << "Resize";
  else
    *os << (e.key.kind == Key::Extended ? "Ext " : e.key.kind == Key::Foreign ? "Foreign " : "Char ")
        << int(e.key.code);
}

namespace {

using Events = std::vector<InputEvent>;

InputEvent K(uint8_t c) { return InputEvent::OfKey(Key::Char(c)); }
InputEvent X(uint8_t scan) { return InputEvent::OfKey(Key::Ext(scan)); }
InputEvent F() { return InputEvent::OfKey(Key::NotInCodePage()); }
// Row first, then column. The mouse sequences carry the column first, so the bytes "10;5" are
// expected as L(5, 10).
InputEvent L(int row, int column) { return InputEvent::OfPress(MouseButton::Left, row, column); }
InputEvent R(int row, int column) { return InputEvent::OfPress(MouseButton::Right, row, column); }

struct Case {
  const char* what;
  // A std::string with its own length, so that a row can hold a NUL byte.
  std::string bytes;
  Events expected;
};

// What every one of the four terminal types must decode alike.
const std::vector<Case>& CommonCases() {
  // Where a sequence is dropped, a plain letter often follows in the same bytes: "\x1b[99~x" must
  // give x alone, which shows that no tail of the sequence leaks out as typed characters. UTF-8
  // input is turned into the code page, so C3 A4, a-umlaut, arrives as 132, and a character
  // without a code there arrives as one Foreign key. Some literals are split, as before "b",
  // because a hex escape would otherwise take the next letter in as another digit.
  static const std::vector<Case> cases = {
      {"letter", "a", {K('a')}},
      {"capital and digit", "Z7", {K('Z'), K('7')}},
      {"Backspace as ^?", "\x7f", {K(8)}},
      {"Backspace as ^H", "\x08", {K(8)}},
      {"Enter as CR", "\r", {K(13)}},
      {"Enter as LF", "\n", {K(13)}},
      {"Tab", "\t", {K(9)}},
      {"Esc alone", "\x1b", {K(27)}},
      {"F10", "\x1b[21~", {X(68)}},
      {"Shift+F10 as xterm and tmux send it", "\x1b[21;2~", {X(93)}},
      {"Ins", "\x1b[2~", {X(82)}},
      {"Del", "\x1b[3~", {X(83)}},
      {"PgUp", "\x1b[5~", {X(73)}},
      {"PgDn", "\x1b[6~", {X(81)}},
      {"Home as tmux sends it", "\x1b[1~", {X(71)}},
      {"End as tmux sends it", "\x1b[4~", {X(79)}},
      {"Up in normal cursor mode", "\x1b[A", {X(72)}},
      {"Down in application cursor mode", "\x1bOB", {X(80)}},
      {"Left and Right", "\x1b[D\x1bOC", {X(75), X(77)}},
      {"unknown CSI dropped whole", "\x1b[99~x", {K('x')}},
      {"Ctrl+Up dropped whole", "\x1b[1;5Ay", {K('y')}},
      {"bracketed paste start dropped whole", "\x1b[200~z", {K('z')}},
      {"F1 dropped", "\x1bOPq", {K('q')}},
      {"Alt+x dropped", "\x1bxq", {K('q')}},
      {"a-umlaut typed in UTF-8", "\xc3\xa4", {K(132)}},
      {"e-acute typed in UTF-8", "\xc3\xa9", {K(130)}},
      {"u-umlaut typed in UTF-8", "\xc3\xbc", {K(129)}},
      {"e-diaeresis typed in UTF-8", "\xc3\xab", {K(137)}},
      {"euro sign has no code: a character to refuse", "\xe2\x82\xac" "b", {F(), K('b')}},
      {"L with stroke has no code: a character to refuse", "\xc5\x81" "u", {F(), K('u')}},
      {"smiley glyph is not Ctrl+A: a character to refuse", "\xe2\x98\xba" "c", {F(), K('c')}},
      // Raw mode: flow control and the signal characters are keys.
      {"Ctrl+C", "\x03", {K(3)}},
      {"Ctrl+Q", "\x11", {K(17)}},
      {"Ctrl+S", "\x13", {K(19)}},
      {"Ctrl+Z", "\x1a", {K(26)}},
      {"Ctrl+Backslash", "\x1c", {K(28)}},
      {"NUL dropped", std::string("\0d", 2), {K('d')}},
      {"keys after a dropped sequence", "\x1b[99~\x1b[A", {X(72)}},
  };
  return cases;
}

struct TypeCases {
  const char* type;
  std::vector<Case> cases;
};

const std::vector<TypeCases>& TypeSpecificCases() {
  // The normal mouse form is ESC [ M and three bytes, each 32 above its value: button, column,
  // row. In "\x1b[M *%" the blank is 32, button 0 or left, '*' is 42, column 10, and '%' is 37,
  // row 5. The quote, 34, is button 2, the right one, and '#', 35, is a release. The SGR form
  // writes the same values in decimal and ends in M for a press and m for a release. Both forms
  // are tried under tmux and screen, whatever the terminal description announces.
  static const std::vector<TypeCases> all = {
      {"xterm-256color",
       {
           {"Up as terminfo has it", "\x1bOA", {X(72)}},
           {"Home", "\x1bOH", {X(71)}},
           {"End", "\x1bOF", {X(79)}},
           {"Home in normal cursor mode", "\x1b[H", {X(71)}},
           {"keypad Enter", "\x1bOM", {K(13)}},
           {"left press, SGR form", "\x1b[<0;10;5M", {L(5, 10)}},
           {"right press, SGR form", "\x1b[<2;80;25M", {R(25, 80)}},
           {"release, SGR form, is no press", "\x1b[<0;10;5m", {}},
           {"wheel, SGR form, is no press", "\x1b[<64;3;3Mk", {K('k')}},
           {"left press, normal form", "\x1b[M !!", {L(1, 1)}},
           {"double click in one read: both presses",
            "\x1b[<0;7;3M\x1b[<0;7;3m\x1b[<0;7;3M\x1b[<0;7;3m", {L(3, 7), L(3, 7)}},
       }},
      {"tmux-256color",
       {
           {"Up", "\x1b" "OA", {X(72)}},
           {"left press, normal form", "\x1b[M *%", {L(5, 10)}},
           {"right press, normal form", "\x1b[M\"p9", {R(25, 80)}},
           {"release, normal form, is no press", "\x1b[M#*%", {}},
           {"left press, SGR form", "\x1b[<0;10;5M", {L(5, 10)}},
           {"double click in one read: both presses", "\x1b[M *%\x1b[M#*%\x1b[M *%", {L(5, 10), L(5, 10)}},
       }},
      {"screen",
       {
           {"Up", "\x1bOA", {X(72)}},
           {"left press, normal form", "\x1b[M *%", {L(5, 10)}},
           {"right press, SGR form", "\x1b[<2;3;4M", {R(4, 3)}},
       }},
      {"linux",
       {
           {"Shift+F10 as the console sends it", "\x1b[34~", {X(93)}},
           {"F1 of the console dropped whole", "\x1b[[Ab", {K('b')}},
           {"keypad 5 dropped", "\x1b[G", {}},
           {"left press, normal form", "\x1b[M *%", {L(5, 10)}},
       }},
  };
  return all;
}

// The parameter is the name of the terminal type; the fixture holds no state, and each test opens
// its own PipeTerminal.
class KeyDecodingTable : public ::testing::TestWithParam<const char*> {};

void RunCases(test::PipeTerminal& t, const std::vector<Case>& cases, const char* type) {
  for (const Case& c : cases) {
    // The cases share one terminal, so bytes or a half-read sequence left by one case would spoil
    // the next.
    EXPECT_EQ(t.Decode(c.bytes), c.expected) << type << ": " << c.what;
  }
}

TEST_P(KeyDecodingTable, EveryKeyOfTheModel) {
  const char* type = GetParam();
  test::PipeTerminal t(type);
  // Without the description of this type no case below could be decoded, so the test stops here.
  ASSERT_TRUE(t.ok()) << "no terminal description for " << type;
  RunCases(t, CommonCases(), type);
  // Compared as strings, since comparing two const char pointers would compare addresses.
  for (const TypeCases& tc : TypeSpecificCases())
    if (std::string(tc.type) == type) RunCases(t, tc.cases, type);
}

// Curses gives up in the middle of bytes that are no UTF-8 character; what
// it leaves unread would make every later poll find input no read takes.
TEST_P(KeyDecodingTable, BytesThatAreNoCharacterLeaveNothingBehind) {
  test::PipeTerminal t(GetParam());
  ASSERT_TRUE(t.ok());
  // Mixes lead bytes without their continuation, such as C3 before C3, with FF, which occurs
  // nowhere in UTF-8, and a few good keys. What is decoded is not checked here, only that it is
  // all consumed.
  t.Decode("\xc3\xc3\xa4\xc3\xff\xff\xff\xdf\xff\xff\xff\xff\x7f\xff\r");
  int left = -1;
  // FIONREAD counts the bytes still waiting at the read end of the input pipe.
  ASSERT_EQ(ioctl(t.input[0], FIONREAD, &left), 0);
  EXPECT_EQ(left, 0) << "bytes left unread";
  // An empty pipe does not show whether a partial character is still held inside the decoder, so
  // one more key must come through as itself and alone.
  EXPECT_EQ(t.Decode("k"), Events{K('k')});
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecodingTable,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "xterm-256color" becomes "xterm_256color".
                           std::string n = info.param;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace vel
