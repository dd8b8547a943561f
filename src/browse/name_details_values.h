// How the name details form turns stored fields into what it shows and hands
// to the field editor, and what it stores when a field is confirmed with
// Enter. Plain rules over the record; the form draws.
#pragma once
#include <string>
#include <string_view>

#include "store/config_record.h"
#include "store/contact_record.h"

namespace vel {

// Every 0x00 byte of the twelve text fields becomes a blank (a record read
// past the end of the data file arrives as 0x00 bytes, which would sort
// before the blank entry 1 once stored). Reserved keeps its byte.
void BlankNulBytes(ContactRecord& r);
std::string BlankNulBytes(std::string_view text);

// A new contact's defaults: a default city, state or postal code that is not
// all blanks is copied; a default area code that is not all blanks goes into
// the first three places of both telephone numbers.
void ApplyNewContactDefaults(ContactRecord& r, const ConfigRecord& c);

// Screen column where the value of field row n (1 to 12) starts: two columns
// after its label, and column 24 for the fields 1 to 6 whose label ends
// before column 24, so that the long text fields line up.
int ValueColumn(int n);

// The value as the form shows it while it is not edited: the postal code
// with its dash, a telephone number in the form of the phone format.
std::string ShownValue(const ContactRecord& r, Field f, char phoneFormat);
// The value handed to the field editor: as shown, except that a telephone
// number goes as its 10 stored characters.
std::string EditorValue(const ContactRecord& r, Field f);

// What a confirmed text leaves in its field (before padding), and whether it
// was accepted.
struct ConfirmedText {
  bool accepted;
  std::string stored;
};

// The postal code of a confirmed text, by its length: 10 drops the character
// between the five and the four digits, 6 keeps the first five, 0, 5 and 9
// are kept as they are; any other length is refused (the code is emptied).
ConfirmedText ZipFromText(std::string_view text);

// Stores a text confirmed with Enter in field f. Not accepted only when a
// postal code was refused: the field is emptied and must be typed again. A telephone number is stripped to
// its U.S. stored form only where the editor uses the U.S. rules; a European
// number is stored as typed.
ConfirmedText StoreConfirmedText(ContactRecord& r, Field f, std::string_view text, char phoneFormat);

}  // namespace vel
