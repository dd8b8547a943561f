/*
 * Turns telephone numbers into their stored, edited and displayed forms and back. A stored value
 * becomes editor text through PhoneTextFromStored, edited text goes back through StoredPhoneForm,
 * and FormPhoneText and ListPhoneText choose a layout by the format switch. The conversions go
 * mostly by length and do not check that the characters are digits; IsUsStoredPhone does that. No
 * state is kept between calls.
 */
#include "phone/phone_forms.h"

#include <algorithm>

#include "ui/text.h"

namespace vel {

namespace {

bool IsPunctuationOrBlank(char c) { return c == '(' || c == ')' || c == '-' || c == ' '; }

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// "(...) EEE-LLLL" for a number without its area code.
std::string WithoutAreaCode(std::string_view seven) {
  return "(...) " + std::string(seven.substr(0, 3)) + "-" + std::string(seven.substr(3, 4));
}

std::string AreaCodeOnly(std::string_view areaCode) { return "(" + std::string(areaCode) + ") ...-...."; }

}  // namespace

std::string UsPhoneLayout(std::string_view number) {
  // Made in place: an export lays out every number of the data set.
  char n[kStoredPhoneWidth];
  std::fill(std::begin(n), std::end(n), ' ');
  // Blanks stay behind a shorter number and characters past the tenth are dropped. Seven digits
  // therefore need their three leading blanks: "5551234" alone would come out as "(555) 123-4   ".
  std::copy_n(number.begin(), std::min(number.size(), sizeof n), n);
  const char layout[] = {'(', n[0], n[1], n[2], ')', ' ', n[3], n[4], n[5], '-', n[6], n[7], n[8], n[9]};
  return std::string(layout, sizeof layout);
}

std::string PhoneTextFromStored(std::string_view stored) {
  const std::string value = TrimTrailing(stored);
  if (value.size() == 10) return UsPhoneLayout(value);
  if (value.size() == 7) return WithoutAreaCode(value);
  // A stored "212" with seven blanks is three characters after trimming and gives "(212)
  // ...-....".
  if (std::count_if(value.begin(), value.end(), [](char c) { return c != ' '; }) == 3)
    return AreaCodeOnly(value);
  return value;
}

std::string NormalisedPhoneText(std::string_view text) {
  switch (text.size()) {
    case 3: return AreaCodeOnly(text);
    case 7: return WithoutAreaCode(text);
    // Eight characters are taken as a number that already has its dash: "555-1234" gives "(...)
    // 555-1234".
    case 8: return "(...) " + std::string(text);
    case 10: return UsPhoneLayout(text);
    case 14: return std::string(text);
    default: return std::string(kEmptyPhoneTemplate);
  }
}

bool IsOnlyPhonePunctuation(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsPunctuationOrBlank);
}

std::string StoredPhoneForm(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (!IsPunctuationOrBlank(c)) kept += c;
  // The blanks hold the area code's place, so "555-1234" is stored as "   5551234" and
  // UsPhoneLayout finds the exchange at the fourth character.
  if (kept.size() == 7) kept.insert(0, 3, ' ');
  return kept;
}

bool IsUsStoredPhone(std::string_view stored) {
  char padded[kStoredPhoneWidth];
  std::fill(std::begin(padded), std::end(padded), ' ');
  std::copy_n(stored.begin(), std::min(stored.size(), sizeof padded), padded);
  const std::string_view n(padded, sizeof padded);
  const std::string_view area = n.substr(0, 3), rest = n.substr(3);
  // The area code must be whole or absent; a partly blank one such as "21 " fails both tests.
  if (AllDigits(rest)) return AllDigits(area) || AllBlanks(area);
  return AllBlanks(rest) && (AllDigits(area) || AllBlanks(area));
}

std::string FormatPhone(std::string_view text) {
  if (text.size() == 7) return "(   ) " + std::string(text.substr(0, 3)) + "-" + std::string(text.substr(3));
  if (text.size() == 10) return UsPhoneLayout(text);
  return std::string(text);
}

std::string FormPhoneText(std::string_view stored, char phoneFormat) {
  if (ShowsUsPhones(phoneFormat)) return UsPhoneLayout(stored);
  // Ten characters and four blanks fill the same 14 columns as the U.S. layout.
  return PadTo(stored, kStoredPhoneWidth) + "    ";
}

std::string ListPhoneText(std::string_view stored, char phoneFormat) {
  if (ShowsUsPhones(phoneFormat)) return "  " + UsPhoneLayout(stored);
  // Both forms take 16 columns: 2 + 14 or 4 + 10.
  return "    " + PadTo(stored, kStoredPhoneWidth);
}

}  // namespace vel
