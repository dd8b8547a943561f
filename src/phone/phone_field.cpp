/*
 * Joins the U.S. telephone template to the general field editor: a stored number becomes template
 * text, PhoneEdit changes it, and the result goes back as ending key, stored form and shown text.
 */
#include "phone/phone_field.h"

#include "phone/phone_edit.h"
#include "phone/phone_forms.h"
#include "platform/core/key.h"

namespace vel {

TelephoneEdit EditUsPhoneField(Ui& ui, std::string_view stored) {
  const std::string start(stored);
  std::string text = PhoneTextFromStored(start);
  const int key = PhoneEdit(ui, text);
  // Esc, Up and Down leave both as they came, whatever was typed.
  std::string result = start, shown = start;
  if (key == keys::kEnter) {
    // Nothing complete typed keeps the old number, shown as a finished one.
    if (text.empty()) shown = UsPhoneLayout(StoredPhoneForm(start));
    else result = shown = text;
    if (IsOnlyPhonePunctuation(shown)) shown = std::string(kPhoneTemplateWidth, ' ');
  }
  return {key, StoredPhoneForm(result), shown};
}

const TelephoneFieldEditor kUsTelephoneField{kStoredPhoneWidth, EditsUsPhones, EditUsPhoneField};

}  // namespace vel
