// Random keys and presses into the field editor, plain and telephone fields.
// Invariants: no crash; the edit always ends with one of its ending keys; a
// plain value is never longer than its area and holds only the old value's
// bytes or typed characters (32 to 126 and the code page's from 128 up); a
// U.S. number started from a stored form always comes back in a stored form;
// nothing is drawn outside the input area; a telephone template that does
// not fit the line is error 5.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "phone/phone_forms.h"
#include "platform/core/run_time_error.h"
#include "platform/core/scripted_io.h"
#include "phone/phone_field.h"
#include "ui/screen_toolkit.h"
#include "ui/text.h"

namespace {

using namespace vel;

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr int kRow = 9;

struct Input {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t Next() { return at < size ? data[at++] : 0; }
  bool Done() const { return at >= size; }
};

constexpr uint8_t kScans[] = {keys::kUp,  keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd,
                              keys::kIns, keys::kDel,  keys::kF10,  keys::kShiftF10, keys::kPgUp, 59};

// One event per step: an ordinary key, an extended key, or a left or right
// press at a cell (often on the arrows, the close mark or the legend).
void ScriptEvents(Input& in, ScriptedIo& io) {
  while (!in.Done()) {
    const uint8_t op = in.Next();
    if (op >= 0x80 && op < 0x90) {
      io.Ext(kScans[op % sizeof kScans]);
    } else if (op >= 0x90 && op < 0x98) {
      const int row = 1 + in.Next() % 25, column = 1 + in.Next() % 80;
      io.Press(op & 1 ? MouseButton::Right : MouseButton::Left, row, column);
    } else if (op >= 0x98 && op < 0xA0) {
      static const int spots[][2] = {{19, 70}, {8, 70}, {7, 12}, {20, 28}, {20, 42}, {20, 52}, {kRow, 30}, {20, 60}};
      io.Click(spots[op % 8][0], spots[op % 8][1]);
    } else if (op == 0) {  // the decoder never hands on NUL; a character outside the code page instead
      io.Type(Key::NotInCodePage());
    } else {
      io.Type(Key::Char(op));
    }
  }
  // Ends every edit: Enter finishes a plain field at once and a telephone
  // number at the start or after its area code; otherwise the digits carry
  // the cursor to the end, where Enter finishes.
  io.Type("\r\r0123456789\r");
}

// A start value: raw bytes, or a U.S. stored form made of digits and blanks.
std::string StartValue(Input& in) {
  const uint8_t kind = in.Next();
  const int length = in.Next() % 16;
  std::string v;
  for (int i = 0; i < length; ++i) v += static_cast<char>(in.Next());
  if (kind % 2 == 0) return v;
  std::string digits;
  for (char c : v) digits += static_cast<char>('0' + static_cast<uint8_t>(c) % 10);
  switch (kind / 2 % 4) {
    case 0: return PadTo(digits, 10).find(' ') == std::string::npos ? PadTo(digits, 10) : "";
    case 1: return digits.size() >= 7 ? "   " + digits.substr(0, 7) : "";
    case 2: return digits.size() >= 3 ? PadTo(digits.substr(0, 3), 10) : "";
    default: return std::string(10, ' ');
  }
}

void CheckOnlyAreaChanged(const TextScreen& before, const TextScreen& after, int from, int to) {
  for (int r = 1; r <= TextScreen::kRows; ++r)
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      if (r == kRow && c >= from && c <= to) continue;
      Check(before.CharAt(r, c) == after.CharAt(r, c) && before.AttrAt(r, c) == after.AttrAt(r, c));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t mode = in.Next();
  const bool telephone = mode & 1;
  const char phoneFormat = "YNX"[(mode >> 1) % 3];
  const bool usPhone = telephone && EditsUsPhones(phoneFormat);
  const int mouse = (mode & 8) ? 3 : 0;
  int width = in.Next() % 41;
  if (mode & 16) width = -width;
  // The template takes 14 columns, the result is shown over the width.
  const int areaWidth = usPhone ? std::max(kPhoneTemplateWidth, std::abs(width))
                                : telephone ? kStoredPhoneWidth : std::abs(width);
  // Columns past 66 for a telephone template of 14, where it must be refused.
  const int beyond = usPhone && areaWidth == kPhoneTemplateWidth ? 3 : 0;
  const int column = 1 + in.Next() % (TextScreen::kCols + 1 - std::max(areaWidth, 1) + beyond);
  const std::string value = StartValue(in);

  ScriptedIo io(mouse);
  Ui ui;
  ui.io = &io;
  ui.mouseButtons = static_cast<int16_t>(mouse);
  ui.scheme.back = 7;
  ui.scheme.input = 1;
  ui.legendRow = 20;
  ui.legendLeft = 10;
  PrintAt(ui, 19, 70, std::string(1, char(glyph::kArrowDown)));
  PrintAt(ui, 8, 70, std::string(1, char(glyph::kArrowUp)));
  PrintAt(ui, 7, 12, std::string(1, char(glyph::kCloseMark)));
  ScriptEvents(in, io);
  const TextScreen before = io.screen;

  Locate(ui, kRow, column);
  std::string result;
  try {
    result = FieldEdit(ui, telephone ? 't' : 'S', width, value, phoneFormat);
  } catch (const RunTimeError& e) {
    Check(usPhone && column > 66 && e.number == kErrIllegalArgument);
    return 0;
  }
  Check(!(usPhone && column > 66));
  CheckOnlyAreaChanged(before, io.screen, column, column + areaWidth - 1);

  const std::string start = TrimTrailing(value.substr(0, static_cast<size_t>(usPhone ? std::abs(width) : areaWidth)));
  if (usPhone) {
    Check(ui.lastKey == 13 || ui.lastKey == 27 || ui.lastKey == 72 || ui.lastKey == 80);
    Check(result.size() <= static_cast<size_t>(std::max(std::abs(width), kStoredPhoneWidth)));
    if (IsUsStoredPhone(start) && start.size() <= kStoredPhoneWidth) Check(IsUsStoredPhone(result));
    if (ui.lastKey != 13) Check(result == StoredPhoneForm(start));
    return 0;
  }
  const int k = ui.lastKey;
  Check(k == 13 || k == 68 || k == 72 || k == 80 || k == 27 || k == 93);
  Check(result.size() <= static_cast<size_t>(areaWidth));
  if (k != 13 && k != 68) Check(result == start);
  for (char ch : result) {
    const auto c = static_cast<uint8_t>(ch);
    Check((c >= 32 && c != 127) || start.find(ch) != std::string::npos);
  }
  return 0;
}
