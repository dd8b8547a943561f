#include "phone/phone_edit.h"

#include <algorithm>

#include "phone/phone_forms.h"
#include "platform/core/numeric_value.h"
#include "platform/core/run_time_error.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {

constexpr int kLastStartColumn = TextScreen::kCols - kPhoneTemplateWidth;  // 66

// Places in the template, counted from its first column c0.
constexpr int kAreaCode = 1, kCloseBracket = 4, kGap = 5, kExchange = 6, kDash = 9, kLine = 10,
              kPastEnd = 14;

struct PhoneState {
  Ui& ui;
  int row, c0;
  std::string text;   // the editor text: always the 14-character template
  std::string typed;  // the characters entered in this edit, in order
  int column;         // the cursor
  int Place() const { return column - c0; }
};

void Show(PhoneState& s, std::string_view t) {
  PrintAt(s.ui, s.row, s.column, t);
  s.column += static_cast<int>(t.size());
}

void PassFixedPlaces(PhoneState& s) {
  for (;;) {
    if (s.Place() == kCloseBracket) Show(s, ")");
    else if (s.Place() == kGap) Show(s, " ");
    else if (s.Place() == kDash) Show(s, "-");
    else return;
  }
}

// A key, or a press once on an arrow (without the second query of a press).
Key NextKey(Ui& ui) {
  for (;;) {
    const Key k = ReadKey(ui);
    if (!k.IsNone()) return k;
    if (ui.mouseButtons == 0) continue;
    const PressInfo press = MouseLeftPressesNow(ui);
    if (press.count == 0) continue;
    const uint8_t ch = CharAt(ui, press.row, press.column);
    if (ch == glyph::kArrowDown) return Key::Ext(keys::kDown);
    if (ch == glyph::kArrowUp) return Key::Ext(keys::kUp);
  }
}

// Enter; true when it finishes the edit.
bool Enter(PhoneState& s) {
  switch (s.Place()) {
    case kAreaCode:  // skips the area code; one of dots, blanks or zeros is none at all
      if (NumericValue(s.text.substr(1, 3)) == 0) s.text.replace(1, 3, "   ");
      Show(s, s.text.substr(1, 3));
      return false;
    case kExchange:  // just after the area code: the area code typed, the rest kept
      s.text.replace(1, std::min<size_t>(3, s.typed.size()), s.typed.substr(0, 3));
      return true;
    case kPastEnd:
      return true;
    default:
      PlayBeep(s.ui);
      return false;
  }
}

void Backspace(PhoneState& s) {
  const int place = s.Place();
  const int distance = place == kLine ? 2 : place == kExchange ? 3 : place == kAreaCode ? 0 : 1;
  if (!s.typed.empty()) s.typed.pop_back();
  s.column -= distance;
  Show(s, std::string(static_cast<size_t>(distance), ' '));
  s.column -= distance;
  Locate(s.ui, s.row, s.column);
}

// Any key but Enter, Esc, Up and Down. Right enters the character under the
// cursor, so a stored digit can be passed over without typing it again.
void EnterKey(PhoneState& s, Key k) {
  char c;
  if (k.IsExt(keys::kRight)) {
    if (s.text.size() != kPhoneTemplateWidth) c = ' ';
    else if (s.Place() < kPhoneTemplateWidth) c = s.text[static_cast<size_t>(s.Place())];
    else return;
  } else if (k.kind == Key::Ordinary) {
    c = static_cast<char>(k.code);
  } else {
    return;
  }
  const bool inAreaCode = s.Place() >= kAreaCode && s.Place() < kCloseBracket;
  if ((c >= '0' && c <= '9') || (c == ' ' && inAreaCode)) {
    if (s.Place() == kPastEnd) return;
    Show(s, std::string(1, c));
    s.typed += c;
  } else if (c == keys::kBackspace) {
    Backspace(s);
  }
}

bool AreaCodePartlyBlank(std::string_view number) {
  const std::string_view area = number.substr(0, 3);
  return area.find(' ') != std::string_view::npos && area.find_first_not_of(' ') != std::string_view::npos;
}

// The finished text from what was typed and what the template held; empty
// when nothing complete was typed (neither 7 nor 10 characters, or an area
// code typed only in part), so that a stored number is never emptied or
// half-overwritten by an edit that gave no number.
std::string Finish(const PhoneState& s) {
  std::string digits;
  for (char c : s.text)
    if (c != '(' && c != ')' && c != '-' && c != '.' && c != ' ') digits += c;
  std::string number = s.typed;
  if ((number.size() == 3 || number.empty()) && !digits.empty()) number = digits;
  if (number.size() == 7) {
    if (digits.size() == 10) number = digits.substr(0, 3) + number;
    else if (digits.size() == 3) number = digits + number;
    else number = "   " + number;
  }
  if (number.size() != 10 || AreaCodePartlyBlank(number)) return {};
  return UsPhoneLayout(number);
}

}  // namespace

int PhoneEdit(Ui& ui, std::string& text) {
  TextScreen& screen = ui.screen();
  const int row = screen.cursorRow, c0 = screen.cursorColumn;
  if (c0 > kLastStartColumn) RaiseError(kErrIllegalArgument, "the telephone template does not fit the line");
  PhoneState s{ui, row, c0, NormalisedPhoneText(text), {}, c0};
  Color(ui, ui.scheme.input, ui.scheme.back);
  PrintAt(ui, row, c0, s.text);
  screen.cursorVisible = true;
  screen.cursorBlock = false;
  Show(s, "(");
  for (;;) {
    PassFixedPlaces(s);
    const Key k = NextKey(ui);
    if (k.Is(keys::kEsc)) return keys::kEsc;
    if (k.IsExt(keys::kUp) || k.IsExt(keys::kDown)) return k.code;
    if (!k.Is(keys::kEnter)) {
      EnterKey(s, k);
    } else if (Enter(s)) {
      text = Finish(s);
      return keys::kEnter;
    }
  }
}

}  // namespace vel
