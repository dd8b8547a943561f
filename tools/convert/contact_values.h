// Between a contact record and the text of an interchange file.
#pragma once
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "interchange_contact.h"
#include "store/contact_record.h"

namespace vel::convert {

using FieldTexts = std::array<std::string, kFieldCount>;

// The twelve fields for a file, in record order, as UTF-8 without trailing
// blanks: the postal code and the telephone numbers in their display forms
// (phone_text.h), every other field as stored.
FieldTexts ExportedFields(const ContactRecord& r);
// The same into out, whose strings keep their room from the last contact.
void ExportFields(const ContactRecord& r, FieldTexts& out);
// The fields of a record that export as the text given, known as it was
// made: text whose every character is a byte of code page 437 of its own,
// printable ASCII or not, that fit and that no rule changed, and a number or
// postal code written as its display form shows it (StoredPhoneText,
// IsZipDisplayForm). Each exports as that text, less any trailing blanks,
// without a look at the record.
using FieldsAsGiven = std::bitset<kFieldCount>;

// Whether ExportedFields(r) is texts, found without making it. asGiven,
// when given, names fields of r stored as the texts given (RecordFromContact).
bool ExportsAs(const ContactRecord& r, const FieldTexts& texts, const FieldsAsGiven* asGiven = nullptr);

// The record of a contact read from a file, by the rules of the name details
// form: the names (the whole name split when both are empty: its last word
// is the last name), the postal code without its dash, U.S. telephone
// numbers in their stored form (phoneFormat as in the configuration), text
// in code page 437, each value cut at its field's width. What had to change
// is added to notices, one line each, beginning with c.where. New-contact
// defaults are not applied: a file says what each contact holds.
// used, when given, receives the UTF-8 text each field was made from (the
// names as split from the whole name), and asGiven which of them the record
// holds as they are.
ContactRecord RecordFromContact(const InterchangeContact& c, char phoneFormat, std::vector<std::string>& notices,
                                FieldTexts* used = nullptr, FieldsAsGiven* asGiven = nullptr);

}  // namespace vel::convert
