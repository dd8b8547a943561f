// The field line editor: edits one value in an input area that starts at the
// cursor, and serves every input field of the program.
#pragma once
#include <string>
#include <string_view>

#include "ui/ui_state.h"

namespace vel {

// What a telephone field's edit in its template gives back: the ending key
// (as ui.lastKey takes it), the value to keep, and what the area shows.
struct TelephoneEdit {
  int key;
  std::string stored;
  std::string shown;
};

// How a telephone field is edited. The telephone layer supplies it, so that
// the field editor knows plain text only.
struct TelephoneFieldEditor {
  int storedWidth;                              // a number's width as plain text
  bool (*editsInTemplate)(char phoneFormat);    // whether the template is used
  TelephoneEdit (*editInTemplate)(Ui& ui, std::string_view stored);  // at the cursor
};

// Edits value (its first width characters, trailing blanks dropped) in an
// input area of |width| columns that starts at the cursor, and returns the
// new value; ui.lastKey is set to the key that ended the edit: 13 Enter,
// 68 F10, 72 Up, 80 Down, 27 Esc or 93 Shift+F10. Up, Down, Esc and Shift+F10
// give back the value as it was. Plain text comes back no longer than the
// area.
//
// type "S" and "N" (either case) are plain text. "T" is a telephone number,
// which telephone edits: when its editsInTemplate(phoneFormat) holds, its
// editInTemplate does the whole edit and the area then shows what it gives;
// otherwise the number is plain text of telephone.storedWidth, whatever width
// the caller gives. The screens call the FieldEdit of phone/phone_field.h,
// which plugs in the U.S. telephone editor.
//
// Typed text: the characters 32 to 126 and the code page 437 characters from
// 128 up, stored as their bytes. A control code is refused with the chime, a
// character that code page 437 lacks with the beep; neither changes the text.
//
// Presses: on a close mark Esc, on an arrow Up or Down; on the caller's legend
// (ui.legendRow, columns from ui.legendLeft) the key names Esc, F10 and
// Shift+F10; a right press is Esc. A legendRow of 0 has no zones.
std::string FieldEdit(Ui& ui, char type, int width, std::string_view value, char phoneFormat,
                      const TelephoneFieldEditor& telephone);

}  // namespace vel
