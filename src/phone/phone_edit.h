// The U.S. telephone editor behind the field editor: the 14-character
// template "(AAA) EEE-LLLL" at the cursor, whose "(", ")", blank and "-"
// places the cursor passes by itself.
#pragma once
#include <string>

#include "ui/ui_state.h"

namespace vel {

// Edits the number in text, starting at the cursor, which must stand in
// column 66 or further left (run-time error 5 otherwise: the template would
// not fit the line). Returns the ending key: 13 Enter, 27 Esc, 72 Up or 80 Down.
// On Enter, text becomes the finished "(AAA) EEE-LLLL" (blanks for a missing
// area code), or empty when nothing complete was typed: the caller then keeps
// the value the field had, as it does after Esc, Up and Down. On those keys
// text is left as it was.
int PhoneEdit(Ui& ui, std::string& text);

}  // namespace vel
