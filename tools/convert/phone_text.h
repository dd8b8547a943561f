// Telephone numbers and postal codes in the interchange files.
//
// A number in a U.S. stored form is written in its display form ("(AAA)
// EEE-LLLL", "(   ) EEE-LLLL" without area code, "(AAA)" for a lone area
// code), any other number as it is stored. Reading turns those display forms
// back into the stored forms whatever the phone format; other text becomes a
// U.S. stored form the way the name details form stores a typed number, when
// the phone format is U.S. and the text is a U.S. number (seven or ten
// digits, written with "(", ")", "-", "." or blanks, a leading "+1" or "1"
// allowed); it is kept as written otherwise (a European number, a number
// with letters).
#pragma once
#include <string>
#include <string_view>

namespace vel::convert {

// The display form of a stored telephone field; empty for a blank one.
std::string PhoneDisplayText(std::string_view stored);
// The text to store for a number read from a file (code page 437), before
// it is cut to the field. shown, when given, says whether the text is
// written just as PhoneDisplayText shows what is stored ("(555) 123-4567",
// "(   ) 555-1234", "(217)"): such a number comes back as it was written.
std::string StoredPhoneText(std::string_view text, char phoneFormat, bool* shown = nullptr);

// A postal code of nine characters is written with the dash after the
// fifth, as the name details form shows it; any other as stored.
std::string ZipDisplayText(std::string_view stored);
// A ZIP+4 code written with its dash (or a blank) loses it, a five-digit
// code with a trailing dash loses the dash; any other text is kept as
// written (a foreign postal code), for the caller to cut to the field.
std::string StoredZipText(std::string_view text);
// Whether a postal code is written just as ZipDisplayText shows what is
// stored of it: ten characters, the dash after the fifth ("62701-1234"), no
// blank at either end. Such a code comes back as it was written.
bool IsZipDisplayForm(std::string_view text);

}  // namespace vel::convert
