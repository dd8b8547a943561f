#include "ui/field_edit.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "ui/hot_spots.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"
#include "ui/text.h"

namespace vel {

namespace {

// Until a key is acted on, the area keeps its reversed look and a typed
// character replaces the whole old value.
enum class FirstKey { NotYet, Seen, ActedOn };

struct EditState {
  Ui& ui;
  int row, column, width;  // the input area
  std::string text;
  int p = 1;  // 1-based position in the text, 1 to width + 1
  bool insert = false;
  FirstKey first = FirstKey::NotYet;
};

// The characters a field takes: 32 to 126 and the code page 437 characters
// from 128 up (the letters with accents among them, as the files hold them).
// The control codes 0 to 31 and 127 are keys, never text.
bool IsPrintable(uint8_t c) { return c >= 32 && c != 127; }

std::string StartValue(std::string_view value, int width) {
  return TrimTrailing(value.substr(0, static_cast<size_t>(width)));
}

// The text followed by the underline fill: always the width of the area.
std::string Filled(const EditState& s) {
  return PadTo(s.text + Repeat('_', std::max(0, s.width - static_cast<int>(s.text.size()))), s.width);
}

void Redraw(EditState& s) { PrintAt(s.ui, s.row, s.column, Filled(s)); }

// The cursor stays on the screen even after a full area ending in column 80.
void PlaceCursor(EditState& s) {
  Locate(s.ui, s.row, std::min(s.column + s.p - 1, static_cast<int>(TextScreen::kCols)));
  s.ui.screen().cursorBlock = s.insert;
}

void ShowReversed(EditState& s) {
  const Scheme& c = s.ui.scheme;
  Color(s.ui, c.back, c.input);
  Redraw(s);
  Color(s.ui, c.input, c.back);
  s.ui.screen().cursorVisible = true;
}

// A left press on a close mark, an arrow or a key name of the caller's legend.
Key KeyOfPress(Ui& ui, const PressInfo& press) {
  const uint8_t ch = CharAt(ui, press.row, press.column);
  if (ch == glyph::kCloseMark) return Key::Char(keys::kEsc);
  if (ch == glyph::kArrowDown) return Key::Ext(keys::kDown);
  if (ch == glyph::kArrowUp) return Key::Ext(keys::kUp);
  const int row = ui.legendRow, left = ui.legendLeft;
  const std::array<HotSpot, 3> legend = {{
      {row, left + 17, left + 19, Key::Char(keys::kEsc)},
      {row, left + 31, left + 33, Key::Ext(keys::kF10)},
      {row, left + 41, left + 47, Key::Ext(keys::kShiftF10)},
  }};
  return KeyAtSpot(legend, press.row, press.column);
}

Key NextKey(Ui& ui) {
  for (;;) {
    const Key k = ReadTypedKey(ui);
    if (!k.IsNone()) return k;
    if (ui.mouseButtons == 0) continue;
    const PressInfo left = MouseLeftPresses(ui);
    if (left.count > 0) {
      const Key pressed = KeyOfPress(ui, left);
      if (!pressed.IsNone()) return pressed;
    } else if (MouseRightPresses(ui).count > 0) {
      return Key::Char(keys::kEsc);
    }
  }
}

// The extended keys that do not end the edit; true when acted on.
bool ExtendedKey(EditState& s, uint8_t scan) {
  const int length = static_cast<int>(s.text.size());
  switch (scan) {
    case keys::kDel:
      if (s.p <= length) s.text.erase(static_cast<size_t>(s.p - 1), 1);
      Redraw(s);
      return true;
    case keys::kIns: s.insert = !s.insert; return true;
    case keys::kHome: s.p = 1; return true;
    case keys::kEnd:  // just after the text, or on its last character when it fills the area
      s.p = length < s.width ? length + 1 : std::max(length, 1);
      return true;
    case keys::kLeft:
      if (s.p > 1) {
        s.p--;
        return true;
      }
      PlayBeep(s.ui);
      return false;
    case keys::kRight:
      if (s.p < s.width) {
        if (s.p > length) s.text += ' ';
        s.p++;
      }
      return true;
    default: return true;
  }
}

// The ordinary keys that do not end the edit; true when acted on.
bool OrdinaryKey(EditState& s, uint8_t c) {
  const int length = static_cast<int>(s.text.size());
  if (c == keys::kBackspace) {
    if (s.p == 1) return false;
    s.text.erase(static_cast<size_t>(s.p - 2), 1);
    s.p--;
    Redraw(s);
    return true;
  }
  const bool fits = IsPrintable(c) && (s.insert ? length < s.width : s.p <= s.width);
  if (!fits) {
    PlayChime(s.ui);
    return false;
  }
  if (s.insert) {
    s.text.insert(static_cast<size_t>(s.p - 1), 1, static_cast<char>(c));
    s.p++;
    Redraw(s);
  } else {
    if (s.p <= length) s.text[static_cast<size_t>(s.p - 1)] = static_cast<char>(c);
    else s.text += static_cast<char>(c);
    PrintAt(s.ui, s.row, s.column + s.p - 1, std::string(1, static_cast<char>(c)));
    s.p++;
  }
  return true;
}

void FirstKeyActedOn(EditState& s, Key k) {
  if (k.kind == Key::Ordinary && IsPrintable(k.code)) {  // type-over: the old text goes
    s.text.assign(1, static_cast<char>(k.code));
    s.p = 2;
  }
  Redraw(s);
  s.first = FirstKey::ActedOn;
}

// The key loop of a plain text field, up to the key that ends it.
Key EditText(EditState& s) {
  for (;;) {
    PlaceCursor(s);
    const Key k = NextKey(s.ui);
    if (s.first == FirstKey::NotYet) s.first = FirstKey::Seen;
    if (k.Is(keys::kEsc) || k.IsExt(keys::kShiftF10)) {
      PrintAt(s.ui, s.row, s.column, std::string(s.text.size(), ' '));
      return k;
    }
    if (k.Is(keys::kEnter) || k.IsExt(keys::kF10) || k.IsExt(keys::kUp) || k.IsExt(keys::kDown)) return k;
    // A character the code page lacks cannot be stored: refused with the
    // beep, which a terminal rings (the chime's tones it cannot play).
    if (k.kind == Key::Foreign) {
      PlayBeep(s.ui);
      continue;
    }
    const bool acted = k.kind == Key::Extended ? ExtendedKey(s, k.code) : OrdinaryKey(s, k.code);
    if (acted && s.first == FirstKey::Seen) FirstKeyActedOn(s, k);
  }
}

void ShowResult(Ui& ui, int row, int column, int width, std::string_view shown) {
  Color(ui, ui.scheme.input, ui.scheme.back);
  PrintAt(ui, row, column, PadTo(shown, width));
}

}  // namespace

std::string FieldEdit(Ui& ui, char type, int width, std::string_view value, char phoneFormat,
                      const TelephoneFieldEditor& telephone) {
  const int row = ui.screen().cursorRow, column = ui.screen().cursorColumn;
  width = std::abs(width);
  const bool phone = UpperCaseChar(static_cast<uint8_t>(type)) == 'T';
  if (phone && telephone.editsInTemplate(phoneFormat)) {
    const TelephoneEdit edit = telephone.editInTemplate(ui, StartValue(value, width));
    ui.lastKey = static_cast<int16_t>(edit.key);
    ShowResult(ui, row, column, width, edit.shown);
    return edit.stored;
  }
  if (phone) width = telephone.storedWidth;  // a number as typed: plain text of its stored width

  const std::string start = StartValue(value, width);
  EditState s{ui, row, column, width, start};
  ShowReversed(s);
  const Key ending = EditText(s);
  ui.lastKey = ending.code;
  const bool keepsEdits = ending.Is(keys::kEnter) || ending.IsExt(keys::kF10);
  const std::string& result = keepsEdits ? s.text : start;
  ShowResult(ui, row, column, width, result);
  return result;
}

}  // namespace vel
