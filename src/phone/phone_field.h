// The field editor with the U.S. telephone editor plugged in: what the
// screens call to edit a field of any type.
#pragma once
#include <string>
#include <string_view>

#include "ui/field_edit.h"
#include "ui/ui_state.h"

namespace vel {

// A telephone field under the PhoneFormat switch: stored 10 characters
// wide; unless the switch holds "N", edited in the U.S. template (PhoneEdit)
// and kept in its U.S. stored form.
extern const TelephoneFieldEditor kUsTelephoneField;

// The U.S. template's edit of a stored number at the cursor. On Enter it
// keeps what was typed, or the old number (shown as a finished one) when
// nothing complete was typed; a number of punctuation only shows as blanks.
// On any other key the old number stays and shows as it was.
TelephoneEdit EditUsPhoneField(Ui& ui, std::string_view stored);

// FieldEdit (ui/field_edit.h) with kUsTelephoneField for its "T" fields.
inline std::string FieldEdit(Ui& ui, char type, int width, std::string_view value, char phoneFormat) {
  return FieldEdit(ui, type, width, value, phoneFormat, kUsTelephoneField);
}

}  // namespace vel
