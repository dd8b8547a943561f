#include "phone_text.h"

#include <algorithm>

#include "phone/phone_forms.h"
#include "ui/text.h"

namespace vel::convert {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

// Whether text has the shape of pattern, where "D" stands for any digit.
bool HasShape(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (pattern[i] == 'D' ? !IsDigit(text[i]) : text[i] != pattern[i]) return false;
  return true;
}

// The stored form of one of the display forms PhoneDisplayText writes, or
// empty.
std::string FromDisplayForm(std::string_view s) {
  // The form's own rule (StoredPhoneForm): the digits, three blanks in front
  // of seven. Of these shapes that is the area code or its three blanks, the
  // exchange and the line, taken at their places.
  if (HasShape(s, "(DDD) DDD-DDDD") || HasShape(s, "(   ) DDD-DDDD")) {
    std::string stored(s.substr(1, 3));
    stored.append(s.substr(6, 3)).append(s.substr(10, 4));
    return stored;
  }
  if (HasShape(s, "(DDD)")) return std::string(s.substr(1, 3));
  return {};
}

// The U.S. stored form of a number written some other way, or empty.
std::string FromUsNumber(std::string_view s) {
  std::string plain(s);
  std::replace(plain.begin(), plain.end(), '.', ' ');
  if (plain.starts_with("+1")) plain.erase(0, 2);
  std::string stored = StoredPhoneForm(plain);
  if (stored.size() == 11 && stored[0] == '1' && AllDigits(stored)) stored.erase(0, 1);
  bool us = stored.size() == 10 && AllDigits(std::string_view(stored).substr(3)) &&
            (AllDigits(std::string_view(stored).substr(0, 3)) || stored.starts_with("   "));
  return us ? stored : std::string();
}

}  // namespace

std::string PhoneDisplayText(std::string_view stored) {
  // The stored text less its trailing blanks, looked at in place.
  const std::string_view value = stored.substr(0, stored.find_last_not_of(' ') + 1);
  if (value.empty() || !IsUsStoredPhone(stored)) return std::string(value);
  if (value.size() == 3) return "(" + std::string(value) + ")";
  if (value.size() == kStoredPhoneWidth) return FormatPhone(value);  // as PadTo would give it
  return FormatPhone(PadTo(value, kStoredPhoneWidth));
}

std::string StoredPhoneText(std::string_view text, char phoneFormat, bool* shown) {
  const std::string s = TrimBoth(text);
  std::string stored = FromDisplayForm(s);
  // PhoneDisplayText lays out what a display form stores just as the form
  // is: the text comes back when it is that form and nothing around it.
  if (shown != nullptr) *shown = !stored.empty() && s.size() == text.size();
  if (!stored.empty()) return stored;
  if (EditsUsPhones(phoneFormat))
    if (std::string us = FromUsNumber(s); !us.empty()) return us;
  return s;
}

std::string ZipDisplayText(std::string_view stored) {
  const std::string value = TrimTrailing(stored);
  if (value.size() != 9) return value;
  return value.substr(0, 5) + "-" + value.substr(5);
}

std::string StoredZipText(std::string_view text) {
  std::string s = TrimBoth(text);
  if (s.size() == 10 && (s[5] == '-' || s[5] == ' ')) return s.erase(5, 1);
  if (s.size() == 6 && s[5] == '-') return s.substr(0, 5);
  return s;
}

bool IsZipDisplayForm(std::string_view text) {
  return text.size() == 10 && text[5] == '-' && text.front() != ' ' && text.back() != ' ';
}

}  // namespace vel::convert
