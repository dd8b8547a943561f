// The forms of a telephone number: how it is stored (10 characters), the
// 14-character U.S. editing template "(AAA) EEE-LLLL" with "." as an empty
// place, and the forms it is shown in by the list, the form and the reports.
//
// U.S. stored forms, blank-padded to 10: ten digits; three blanks and seven
// digits (no area code); three digits and seven blanks (a new contact's
// default area code); ten blanks. A European number is stored as typed.
#pragma once
#include <string>
#include <string_view>

namespace vel {

inline constexpr int kStoredPhoneWidth = 10;
inline constexpr int kPhoneTemplateWidth = 14;
inline constexpr std::string_view kEmptyPhoneTemplate = "(...) ...-....";

// The PhoneFormat switch is read two ways: the editors use the U.S. rules
// unless it holds "N"; the list, the form and the reports show the U.S. form
// only for "Y". The two differ only for a byte from a short or foreign file.
inline bool EditsUsPhones(char phoneFormat) { return phoneFormat != 'N'; }
inline bool ShowsUsPhones(char phoneFormat) { return phoneFormat == 'Y'; }

// "(" 1-3 ") " 4-6 "-" 7-10 of the number padded (or cut) to 10 characters.
std::string UsPhoneLayout(std::string_view number);

// The editor text the field editor builds from a stored value (trailing
// blanks dropped first): 10 characters or 7 characters go into the template,
// a lone area code goes in front of an empty number, anything else is handed
// on unchanged.
std::string PhoneTextFromStored(std::string_view stored);

// The telephone editor's own reading of what it is given: always the full
// 14-character template, empty ("(...) ...-....") where nothing fits.
std::string NormalisedPhoneText(std::string_view text);

// True when a text holds nothing but "(", ")", "-" and blanks.
bool IsOnlyPhonePunctuation(std::string_view text);

// The U.S. stored form of an edited or typed number: "(", ")", "-" and
// blanks removed, three blanks put in front of exactly seven characters left.
// The result is at most as long as the text; the caller pads it to 10.
std::string StoredPhoneForm(std::string_view text);

// Whether a stored field (padded or cut to 10) is one of the U.S. forms.
bool IsUsStoredPhone(std::string_view stored);

// The reports' form: 7 characters "(   ) EEE-LLLL", 10 characters
// "(AAA) EEE-LLLL", any other length unchanged.
std::string FormatPhone(std::string_view text);

// The name details form's 14 columns for a stored number when not editing:
// the U.S. layout, or the 10 stored characters and four blanks.
std::string FormPhoneText(std::string_view stored, char phoneFormat);

// What follows the 20-character name part on a list line: "  " and the U.S.
// layout, or four blanks and the 10 stored characters.
std::string ListPhoneText(std::string_view stored, char phoneFormat);

}  // namespace vel
