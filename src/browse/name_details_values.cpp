/*
 * Converts between the stored fields of a contact and the text of the details form. ShownValue and
 * EditorValue lead from the record to the screen; StoreConfirmedText takes the edited text back, a
 * postal code passing through ZipFromText on the way. The record belongs to the caller and is
 * changed in place.
 */
#include "browse/name_details_values.h"

#include <algorithm>

#include "phone/phone_forms.h"
#include "ui/text.h"

namespace vel {

namespace {

bool AllBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

void CopyDefault(ContactRecord& r, Field f, const ConfigRecord& c, ConfigField from) {
  const std::string_view value = GetField(c, from);
  // A blank default writes nothing, so the record must be cleared beforehand or an old value would
  // stay.
  if (!AllBlanks(value)) SetField(r, f, value);
}

// Field rows 1 to 6 line their values up from this column when they can.
constexpr int kLongValueColumn = 24, kLineUpBefore = 26, kLastLinedUpRow = 6;

}  // namespace

void BlankNulBytes(ContactRecord& r) {
  std::replace(r.bytes.begin(), r.bytes.begin() + kReservedOffset, '\0', ' ');
}

std::string BlankNulBytes(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

void ApplyNewContactDefaults(ContactRecord& r, const ConfigRecord& c) {
  CopyDefault(r, Field::City, c, ConfigField::DefaultCity);
  CopyDefault(r, Field::State, c, ConfigField::DefaultState);
  CopyDefault(r, Field::Zip, c, ConfigField::DefaultZip);
  const std::string_view area = GetField(c, ConfigField::DefaultAreaCode);
  if (AllBlanks(area)) return;
  SetField(r, Field::Phone1, area);
  SetField(r, Field::Phone2, area);
}

int ValueColumn(int n) {
  const FieldSpec& f = FieldRow(n);
  const int after = f.column + static_cast<int>(f.label.size()) + 2;
  // In rows 1 to 6 a value due at column 25 moves back to 24, leaving one blank after its label;
  // one due at 26 stays there.
  return (n <= kLastLinedUpRow && after < kLineUpBefore) ? kLongValueColumn : after;
}

std::string ShownValue(const ContactRecord& r, Field f, char phoneFormat) {
  if (f == Field::Phone1 || f == Field::Phone2) return FormPhoneText(GetField(r, f), phoneFormat);
  return EditorValue(r, f);
}

std::string EditorValue(const ContactRecord& r, Field f) {
  const std::string_view stored = GetField(r, f);
  if (f == Field::Zip) return std::string(stored.substr(0, 5)) + "-" + std::string(stored.substr(5, 4));
  return std::string(stored);
}

ConfirmedText ZipFromText(std::string_view t) {
  // Only the length is tested: 12345-6789 has 10 characters and becomes 123456789, while 12345-67
  // has 8 and is refused.
  switch (t.size()) {
    case 10: return {true, std::string(t.substr(0, 5)) + std::string(t.substr(6, 4))};
    case 6: return {true, std::string(t.substr(0, 5))};
    case 0:
    case 5:
    case 9: return {true, std::string(t)};
    default: return {false, {}};
  }
}

ConfirmedText StoreConfirmedText(ContactRecord& r, Field f, std::string_view text, char phoneFormat) {
  ConfirmedText result{true, std::string(text)};
  if (f == Field::Zip) result = ZipFromText(text);
  if ((f == Field::Phone1 || f == Field::Phone2) && EditsUsPhones(phoneFormat))
    result.stored = StoredPhoneForm(text);
  // A refused code is stored as well: its empty text is what clears the field.
  SetField(r, f, result.stored);
  return result;
}

}  // namespace vel
