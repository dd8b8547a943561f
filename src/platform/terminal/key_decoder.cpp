#include "platform/terminal/internal/key_decoder.h"

#include <algorithm>
#include <cstdio>
#include <curses.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/core/cp437.h"
#include "platform/terminal/internal/terminal_strings.h"

namespace vel {

namespace {
constexpr int kMaxSequenceBytes = 32;  // longer than any key or mouse report
constexpr wint_t kEscChar = 27;

// One read from curses: a character (OK), a key code (KEY_CODE_YES) or none (ERR).
struct Got {
  int status = ERR;
  wint_t ch = 0;
  bool IsChar(wint_t c) const { return status == OK && ch == c; }
};

Got Next(int timeoutMs) {
  wtimeout(stdscr, timeoutMs);
  Got g;
  g.status = wget_wch(stdscr, &g.ch);
  return g;
}

// Input that cannot belong to the sequence being read is handed back whole.
void PutBack(const Got& g) {
  if (g.status == KEY_CODE_YES) ungetch(static_cast<int>(g.ch));
  if (g.status == OK) unget_wch(static_cast<wchar_t>(g.ch));
}

void PushKey(std::vector<InputEvent>& out, Key k) { out.push_back(InputEvent::OfKey(k)); }

// An xterm button code: 0 left, 2 right; motion (32) and the wheel (64) are
// not presses.
void PushPress(std::vector<InputEvent>& out, int code, int row, int column) {
  if (code < 0 || (code & (32 | 64)) != 0 || row < 1 || column < 1) return;
  if ((code & 3) == 0) out.push_back(InputEvent::OfPress(MouseButton::Left, row, column));
  if ((code & 3) == 2) out.push_back(InputEvent::OfPress(MouseButton::Right, row, column));
}

// ESC [ M and three bytes (32 + button, 32 + column, 32 + row), when the
// terminal description expects the other form.
void TakeNormalMouseReport(const KeyDecoder& d, std::vector<InputEvent>& out) {
  int v[3];
  for (int& x : v) {
    const Got g = Next(d.sequenceGapMs);
    if (g.status != OK) return PutBack(g);
    x = static_cast<int>(g.ch) - 32;
  }
  PushPress(out, v[0], v[2], v[1]);
}

// ESC [ < button ; column ; row M (press) or m (release).
void TakeSgrMouseReport(const std::string& params, wint_t final, std::vector<InputEvent>& out) {
  int v[3] = {-1, -1, -1};
  if (final != 'M' || std::sscanf(params.c_str(), "<%d;%d;%d", &v[0], &v[1], &v[2]) != 3) return;
  PushPress(out, v[0], v[2], v[1]);
}

// Parameter and intermediate bytes, then one final byte (ECMA-48).
void TakeSequenceTail(const KeyDecoder& d, Got g, std::vector<InputEvent>& out) {
  std::string params;
  for (int n = 0; n < kMaxSequenceBytes; ++n) {
    if (g.status != OK) return PutBack(g);
    if (g.ch >= 0x40 && g.ch <= 0x7E) {
      if (!params.empty() && params[0] == '<') TakeSgrMouseReport(params, g.ch, out);
      return;
    }
    if (g.ch < 0x20 || g.ch > 0x3F) return PutBack(g);
    params += static_cast<char>(g.ch);
    g = Next(d.sequenceGapMs);
  }
}

void TakeCsi(const KeyDecoder& d, std::vector<InputEvent>& out) {
  const Got g = Next(d.sequenceGapMs);
  if (g.IsChar('M')) return TakeNormalMouseReport(d, out);
  if (g.IsChar('[')) {  // the Linux console's ESC [ [ A for F1
    const Got f = Next(d.sequenceGapMs);
    if (f.status != OK) PutBack(f);
    return;
  }
  TakeSequenceTail(d, g, out);
}

void TakeMouseEvent(std::vector<InputEvent>& out) {
  MEVENT ev{};
  if (getmouse(&ev) != OK) return;
  if (ev.bstate & BUTTON1_PRESSED) PushPress(out, 0, ev.y + 1, ev.x + 1);
  if (ev.bstate & BUTTON3_PRESSED) PushPress(out, 2, ev.y + 1, ev.x + 1);
}

Key KeyOfCode(const KeyDecoder& d, int code) {
  if (code == d.shiftF10[0] || code == d.shiftF10[1]) return Key::Ext(keys::kShiftF10);
  switch (code) {
    case KEY_BACKSPACE: return Key::Char(keys::kBackspace);
    case KEY_ENTER: return Key::Char(keys::kEnter);
    case KEY_F(10): return Key::Ext(keys::kF10);
    case KEY_HOME: case KEY_A1: return Key::Ext(keys::kHome);
    case KEY_UP: return Key::Ext(keys::kUp);
    case KEY_PPAGE: case KEY_A3: return Key::Ext(keys::kPgUp);
    case KEY_LEFT: return Key::Ext(keys::kLeft);
    case KEY_RIGHT: return Key::Ext(keys::kRight);
    case KEY_END: case KEY_C1: return Key::Ext(keys::kEnd);
    case KEY_DOWN: return Key::Ext(keys::kDown);
    case KEY_NPAGE: case KEY_C3: return Key::Ext(keys::kPgDn);
    case KEY_IC: return Key::Ext(keys::kIns);
    case KEY_DC: return Key::Ext(keys::kDel);
    default: return {};
  }
}

void DecodeCode(const KeyDecoder& d, int code, std::vector<InputEvent>& out) {
  if (code == KEY_MOUSE) return TakeMouseEvent(out);
  if (code == KEY_RESIZE) return out.push_back(InputEvent{InputEvent::ResizeIn, {}, MouseButton::Left, 0, 0});
  const Key k = KeyOfCode(d, code);
  if (!k.IsNone()) PushKey(out, k);
}

// After an ESC. Curses hands back a lone ESC only once its escape delay has
// passed, so whatever is there at once belongs to the same sequence.
void DecodeAfterEscape(const KeyDecoder& d, std::vector<InputEvent>& out) {
  Got g = Next(0);
  while (g.IsChar(kEscChar)) {
    const Got h = Next(0);
    if (h.status == ERR) {  // Esc pressed twice
      PushKey(out, Key::Char(keys::kEsc));
      return PushKey(out, Key::Char(keys::kEsc));
    }
    g = h;  // the first ESC was an Alt prefix: it goes with what it prefixes
  }
  if (g.status == ERR) return PushKey(out, Key::Char(keys::kEsc));
  if (g.status == KEY_CODE_YES) {
    if (g.ch == KEY_MOUSE || g.ch == KEY_RESIZE) {  // a real Esc, then the event
      PushKey(out, Key::Char(keys::kEsc));
      DecodeCode(d, static_cast<int>(g.ch), out);
    }
    return;  // Alt with a key means nothing here
  }
  if (g.ch == '[') return TakeCsi(d, out);
  if (g.ch == 'O') return TakeSequenceTail(d, Next(d.sequenceGapMs), out);
  // Alt with a character: dropped with it
}

void DecodeChar(const KeyDecoder& d, wint_t ch, std::vector<InputEvent>& out) {
  if (ch == kEscChar) return DecodeAfterEscape(d, out);
  if (ch == 8 || ch == 127) return PushKey(out, Key::Char(keys::kBackspace));
  if (ch == '\n' || ch == '\r') return PushKey(out, Key::Char(keys::kEnter));
  if (ch == 0) return;  // a NUL would read as the start of an extended key
  if (ch < 127) return PushKey(out, Key::Char(static_cast<uint8_t>(ch)));
  // Beyond ASCII: its code page 437 code where it has one. The glyphs that
  // stand for the bytes below 128 are not typed characters of their own.
  // A character without a code still arrives, as one that can be refused.
  const int code = cp437::FromUnicode(static_cast<char32_t>(ch));
  PushKey(out, code >= 128 ? Key::Char(static_cast<uint8_t>(code)) : Key::NotInCodePage());
}

int WaitingBytes(int fd) {
  int n = 0;
  return fd >= 0 && ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

void DropBytes(int fd, int n) {
  char buf[256];
  while (n > 0) {
    const ssize_t got = read(fd, buf, std::min<size_t>(sizeof buf, static_cast<size_t>(n)));
    if (got <= 0) return;
    n -= static_cast<int>(got);
  }
}

bool NoString(const char* cap) { return TerminalString(cap).empty(); }

struct Form {
  const char* bytes;
  int code;
};
// Other forms of the keys, as terminals send them in either cursor-key mode
// or under a description that is not quite theirs.
constexpr Form kOtherForms[] = {
    {"\033[A", KEY_UP},     {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},
    {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},  {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
    {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[21~", KEY_F(10)}, {"\033OM", KEY_ENTER},
};
// Shift+F10: xterm and tmux send F22's form, the Linux console F20's.
constexpr const char* kXtermShiftF10 = "\033[21;2~";
constexpr const char* kConsoleShiftF10 = "\033[34~";
}  // namespace

void InitKeyDecoder(KeyDecoder& d, const TerminalSession& s) {
  d.scr = s.scr;
  d.inFd = s.inFd;
  set_term(d.scr);
  set_escdelay(d.escapeDelayMs);
  // A single control byte is the key of its code, whatever a description
  // makes of it (the Linux console's calls Ctrl+Z its suspend key).
  for (char c = 1; c < ' '; ++c) {
    const char single[2] = {c, '\0'};
    if (c != '\033' && key_defined(single) > 0) define_key(single, 0);
  }
  for (const Form& f : kOtherForms)
    if (key_defined(f.bytes) == 0) define_key(f.bytes, f.code);
  int xterm = key_defined(kXtermShiftF10);
  if (xterm == 0 && NoString("kf22")) {
    define_key(kXtermShiftF10, KEY_F(22));
    xterm = KEY_F(22);
  }
  const int console = key_defined(kConsoleShiftF10);
  d.shiftF10[0] = xterm > 0 ? xterm : -1;
  d.shiftF10[1] = console > 0 ? console : -1;
}

void DecodeAvailable(KeyDecoder& d, std::vector<InputEvent>& out) {
  if (d.scr == nullptr) return;
  set_term(d.scr);
  int stuck = -1;  // bytes waiting when curses last gave nothing
  for (;;) {
    const Got g = Next(0);
    if (g.status == ERR) {
      // Curses can give up in the middle of bytes that are no character of
      // the locale, leaving the rest unread: a poll would then find input
      // that no read ever takes. Such bytes are dropped.
      const int waiting = WaitingBytes(d.inFd);
      if (waiting <= 0) return;
      if (waiting == stuck) DropBytes(d.inFd, waiting);
      stuck = waiting;
      continue;
    }
    stuck = -1;
    if (g.status == KEY_CODE_YES)
      DecodeCode(d, static_cast<int>(g.ch), out);
    else
      DecodeChar(d, g.ch, out);
  }
}

}  // namespace vel
