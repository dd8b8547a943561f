/*
 * Turns captured tmux text into code page 437 cells with adapter attributes. DrawCapturedPane
 * walks the bytes once: escape sequences go to TakeEscape, which changes the running Pen for
 * colours and steps over the rest, and printable characters are drawn with the attribute that pen
 * gives at that moment. The palette functions reduce 256-colour and 24-bit values to the 16
 * adapter colours, with -1 standing for the default.
 */
#include "platform/resident/resident_capture.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel::resident {

namespace {

constexpr char kEsc = '\x1b';
// ANSI colour n (0-7) as an adapter colour: red and blue change places.
constexpr int kAnsiToAdapter[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Indexed by adapter colour number, so the order must match the values kAnsiToAdapter yields;
// entry 6 is brown, not dark yellow.
constexpr std::array<std::array<int, 3>, 16> kAdapterRgb = {{{0, 0, 0},       {0, 0, 170},    {0, 170, 0},
                                                            {0, 170, 170},   {170, 0, 0},    {170, 0, 170},
                                                            {170, 85, 0},    {170, 170, 170}, {85, 85, 85},
                                                            {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
                                                            {255, 85, 85},   {255, 85, 255}, {255, 255, 85},
                                                            {255, 255, 255}}};

// The list starts with one 0, so an empty sequence (ESC [ m) acts as a reset. "1;31" gives 1 and
// 31. Digits are dropped once a value reaches 100000, which keeps the int from overflowing.
std::vector<int> Parameters(std::string_view p) {
  std::vector<int> out(1, 0);
  for (char c : p) {
    if (c == ';' || c == ':')
      out.push_back(0);
    else if (c >= '0' && c <= '9' && out.back() < 100000)
      out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

// An extended colour after 38 or 48 at params[i]: 5;n or 2;r;g;b. i is left
// on its last parameter.
int ExtendedColour(const std::vector<int>& params, size_t& i) {
  if (i + 2 < params.size() && params[i + 1] == 5) {
    i += 2;
    return AdapterColourOf256(params[i]);
  }
  if (i + 4 < params.size() && params[i + 1] == 2) {
    i += 4;
    return AdapterColourOfRgb(params[i - 2], params[i - 1], params[i]);
  }
  // For an unknown or cut-short form the remaining parameters are used up, so that colour
  // components are not taken for modes such as bold or blink.
  i = params.size();
  return -1;
}

void ApplySgr(Pen& pen, const std::vector<int>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) pen = Pen{};
    else if (p == 1) pen.bold = true;
    else if (p == 5 || p == 6) pen.blink = true;
    else if (p == 7) pen.reverse = true;
    else if (p == 22) pen.bold = false;
    else if (p == 25) pen.blink = false;
    else if (p == 27) pen.reverse = false;
    else if (p >= 30 && p <= 37) pen.foreground = kAnsiToAdapter[p - 30];
    else if (p == 38) pen.foreground = ExtendedColour(params, i);
    else if (p == 39) pen.foreground = -1;
    else if (p >= 40 && p <= 47) pen.background = kAnsiToAdapter[p - 40];
    else if (p == 48) pen.background = ExtendedColour(params, i);
    else if (p == 49) pen.background = -1;
    else if (p >= 90 && p <= 97) pen.foreground = kAnsiToAdapter[p - 90] + 8;
    else if (p >= 100 && p <= 107) pen.background = kAnsiToAdapter[p - 100] + 8;
  }
}

// An escape sequence at text[at] (ESC), skipped; a colour sequence applied.
void TakeEscape(std::string_view text, size_t& at, Pen& pen) {
  // On return at is past the sequence; a sequence cut off by the end of the text leaves it at or
  // beyond text.size(), which ends the caller's loop.
  ++at;
  if (at >= text.size()) return;
  const char kind = text[at++];
  if (kind == '[') {
    const size_t start = at;
    while (at < text.size() && !(text[at] >= 0x40 && text[at] <= 0x7E)) ++at;
    if (at >= text.size()) return;
    if (text[at] == 'm') ApplySgr(pen, Parameters(text.substr(start, at - start)));
    ++at;
  } else if (kind == ']') {  // a string sequence (a hyperlink), ended by BEL or ESC "\"
    while (at < text.size() && text[at] != '\a' && !(text[at] == kEsc && at + 1 < text.size() && text[at + 1] == '\\'))
      ++at;
    at += (at < text.size() && text[at] == '\a') ? 1 : 2;
  }
}

}  // namespace

// Beyond combining marks this covers zero-width spaces and joiners, direction marks and variation
// selectors.
bool IsZeroWidth(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0xFE00 && c <= 0xFE0F);
}

// East Asian wide and emoji ranges: two cells each.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

uint8_t Pen::Attribute() const {
  int f = foreground < 0 ? 7 : foreground;
  int b = background < 0 ? 0 : background;
  // Bold brightens the foreground before the swap, so in reverse the bright bit lands in the
  // background, where the 3-bit mask drops it. Red (4) in bold on the default background gives
  // 0x0C; the default pen in reverse gives 0x70.
  if (bold && f < 8) f += 8;
  if (reverse) std::swap(f, b);
  return static_cast<uint8_t>(((b & 7) << 4) | (f & 15) | (blink ? 0x80 : 0));
}

int AdapterColourOfRgb(int red, int green, int blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = red - kAdapterRgb[i][0], dg = green - kAdapterRgb[i][1], db = blue - kAdapterRgb[i][2];
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower-numbered colour on a tie.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int AdapterColourOf256(int index) {
  if (index < 0 || index > 255) return -1;
  if (index < 8) return kAnsiToAdapter[index];
  if (index < 16) return kAnsiToAdapter[index - 8] + 8;
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return AdapterColourOfRgb(grey, grey, grey);
  }
  // Indexes 16 to 231 are a 6 x 6 x 6 cube. For 196, n is 180, so the levels are 255, 0, 0, and
  // the nearest adapter colour is 4.
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int n = index - 16;
  return AdapterColourOfRgb(kLevels[n / 36], kLevels[(n / 6) % 6], kLevels[n % 6]);
}

void DrawCapturedPane(std::string_view captured, TextScreen& screen, int rowOffset, int columnOffset) {
  Pen pen;
  // Screen rows and columns count from 1. Offsets may be negative when the pane begins above or
  // left of the pop-up.
  int row = 1 + rowOffset, column = 1 + columnOffset;
  auto put = [&](uint8_t ch) {
    // The column advances even for a cell that is dropped, so text entering from the left edge
    // still lands in its place.
    if (TextScreen::Inside(row, column)) screen.Put(row, column, ch, pen.Attribute());
    ++column;
  };
  for (size_t at = 0; at < captured.size();) {
    const char c = captured[at];
    if (c == kEsc) {
      TakeEscape(captured, at, pen);
    } else if (c == '\n') {
      ++at;
      // The pen is not reset here: colours carry over from one captured line to the next.
      ++row;
      column = 1 + columnOffset;
    } else if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) {
      ++at;
    } else {
      // A byte that begins no character (an overlong form, a surrogate, a
      // sequence cut short) is one cell that has no glyph, and the pane goes on.
      const char32_t cp = utf8::NextOrReplacement(captured, at);
      // Giving a cell to such a character would shift the rest of the line to the right.
      if (IsZeroWidth(cp)) continue;
      const int byte = cp437::FromUnicode(cp);
      put(byte >= 0 ? static_cast<uint8_t>(byte) : kNoGlyph);
      if (IsWide(cp)) put(' ');
    }
  }
}

}  // namespace vel::resident
