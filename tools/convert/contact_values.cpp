#include "contact_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "code_page_text.h"
#include "phone_text.h"
#include "reader_limits.h"
#include "ui/text.h"

namespace vel::convert {

const std::array<const char*, kFieldCount> kFieldNames = {
    "FirstName", "LastName", "Title", "Street", "Suite", "City",
    "State", "Zip", "Phone1", "Phone2", "Notes1", "Notes2",
};

namespace {

// The width of a field's input area on the name details form.
size_t InputWidth(Field f) {
  for (const FieldSpec& spec : FieldTable)
    if (spec.field == f) return static_cast<size_t>(spec.width);
  return static_cast<size_t>(PlaceOf(f).width);
}

const char* NameOf(Field f) { return kFieldNames[static_cast<size_t>(f)]; }

// One line of a field: line breaks become blanks.
std::string OneLine(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// First and last name from a whole name: the last word is the last name.
void SplitWholeName(const std::string& whole, std::string& first, std::string& last) {
  const std::string name = TrimBoth(OneLine(whole));
  size_t cut = name.rfind(' ');
  if (cut == std::string::npos) {
    last = name;
    return;
  }
  first = TrimBoth(name.substr(0, cut));
  last = name.substr(cut + 1);
}

// The text a field stores, before it is cut: the field's own rule; shown
// says whether a number or postal code was written as it is shown (and so
// comes back as written).
std::string FieldRule(Field f, const std::string& text, char phoneFormat, bool& shown) {
  shown = false;
  if (f == Field::Zip) {
    shown = IsZipDisplayForm(text);
    return StoredZipText(text);
  }
  if (f == Field::Phone1 || f == Field::Phone2) return StoredPhoneText(text, phoneFormat, &shown);
  return text;
}

// True when the field exports as utf8 (see FieldsAsGiven).
bool StoreField(ContactRecord& r, Field f, const std::string& utf8, const InterchangeContact& c,
                char phoneFormat, std::vector<std::string>& notices) {
  // Printable ASCII is its own code page 437 text: a field of it that needs
  // no rule and fits (most of them) goes in as it is, with nothing to report.
  const bool ruled = f == Field::Zip || f == Field::Phone1 || f == Field::Phone2;
  const bool ascii = AllPrintableAscii(utf8);  // looked at once, for both uses below
  if (!ruled && utf8.size() <= static_cast<size_t>(PlaceOf(f).width) && ascii) {
    SetField(r, f, utf8);
    return true;
  }
  std::string joined;  // the field on one line, when it has line breaks
  std::string_view line = utf8;
  if (!ascii && std::any_of(utf8.begin(), utf8.end(), [](char ch) { return ch == '\n' || ch == '\r'; })) {
    joined = OneLine(utf8);
    line = joined;
  }
  // Printable ASCII (a number, a postal code) is its own code page 437 text.
  CodePageText text;
  if (ascii) {
    text.bytes = utf8;
  } else {
    text = ToCodePage(line);
  }
  // Made only for a contact that has something to report.
  const auto prefix = [&] { return c.where + ": " + NameOf(f) + " " + Quoted(line); };
  if (text.replaced) notices.push_back(prefix() + ": characters code page 437 lacks became \"?\" or blanks");
  if (text.approximated) notices.push_back(prefix() + ": letters code page 437 lacks became their closest ASCII letters");
  std::string& given = text.bytes;
  // The postal code is typed in 10 columns (room for the ZIP+4 dash), and
  // its rule works on what they hold.
  bool cut = false;
  if (f == Field::Zip && TrimBoth(given).size() > InputWidth(f)) {
    cut = true;
    given = TrimBoth(given).substr(0, InputWidth(f));
    notices.push_back(prefix() + ": cut to " + std::to_string(InputWidth(f)) + " characters, \"" + FromCodePage(given) + "\"");
  }
  const size_t width = static_cast<size_t>(PlaceOf(f).width);
  if (f != Field::Zip && f != Field::Phone1 && f != Field::Phone2 && given.size() <= width) {
    SetField(r, f, given);  // the text as it is: no rule, nothing cut
    // Held as given when each character is its own byte (a name with the
    // accented letters of code page 437, say) and the text is on one line.
    return text.exact && line.data() == utf8.data();
  }
  bool shown = false;
  std::string stored = FieldRule(f, given, phoneFormat, shown);
  if (stored.size() > width)
    notices.push_back(prefix() + ": cut to " + std::to_string(width) + " characters, \"" +
                      FromCodePage(stored.substr(0, width)) + "\"");
  SetField(r, f, stored);
  // Printable ASCII is given as it was, and a number or postal code written
  // as it is shown comes back as written, unless it was cut.
  return shown && ascii && !cut && stored.size() <= width;
}

}  // namespace

namespace {
// The postal code and the numbers are written in their display forms.
bool HasDisplayForm(Field f) { return f == Field::Zip || f == Field::Phone1 || f == Field::Phone2; }

// The display form in code page 437.
std::string DisplayForm(Field f, std::string_view bytes) {
  std::string blanked(bytes);
  std::replace(blanked.begin(), blanked.end(), '\0', ' ');  // never written: blanks, as on the screen
  return f == Field::Zip ? ZipDisplayText(blanked) : PhoneDisplayText(blanked);
}

void AppendDisplayForm(std::string& text, Field f, std::string_view bytes) {
  AppendFromCodePage(text, DisplayForm(f, bytes));
}

// A field's bytes without their trailing blanks; a 0x00 byte is a blank
// (FromCodePage).
std::string_view WithoutTrailingBlanks(std::string_view bytes) {
  size_t end = bytes.size();
  // Eight at a time while all eight are blanks or 0x00 (no bit but 0x20
  // set): a field is mostly the blanks that pad it.
  constexpr uint64_t kNotBlank = ~uint64_t{0x2020202020202020u};
  for (uint64_t eight = 0; end >= sizeof eight; end -= sizeof eight) {
    std::memcpy(&eight, bytes.data() + end - sizeof eight, sizeof eight);
    if ((eight & kNotBlank) != 0) break;
  }
  while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
  return bytes.substr(0, end);
}
}  // namespace

void ExportFields(const ContactRecord& r, FieldTexts& out) {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    std::string& text = out[static_cast<size_t>(i)];
    text.clear();  // its room is kept for the next contact
    if (HasDisplayForm(f)) {
      AppendDisplayForm(text, f, GetField(r, f));
    } else {
      AppendFromCodePage(text, WithoutTrailingBlanks(GetField(r, f)));
    }
  }
}

bool ExportsAs(const ContactRecord& r, const FieldTexts& texts, const FieldsAsGiven* asGiven) {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    const std::string& text = texts[static_cast<size_t>(i)];
    if (asGiven != nullptr && (*asGiven)[static_cast<size_t>(i)]) {
      if (!text.empty() && text.back() == ' ') return false;  // exported without it
      continue;
    }
    if (HasDisplayForm(f)) {
      if (!FromCodePageIs(DisplayForm(f, GetField(r, f)), text)) return false;  // compared, not made in UTF-8
    } else if (!FromCodePageIs(WithoutTrailingBlanks(GetField(r, f)), text)) {
      return false;
    }
  }
  return true;
}

FieldTexts ExportedFields(const ContactRecord& r) {
  FieldTexts out;
  ExportFields(r, out);
  return out;
}

ContactRecord RecordFromContact(const InterchangeContact& c, char phoneFormat, std::vector<std::string>& notices,
                                FieldTexts* used, FieldsAsGiven* asGiven) {
  // The names, from the whole name or the organisation when both are empty.
  std::string first, last;
  // Both blank (TrimBoth empty), found without a copy of either.
  const auto blank = [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; };
  const bool unnamed = blank(c[Field::FirstName]) && blank(c[Field::LastName]);
  if (unnamed) {
    first = c[Field::FirstName];
    last = c[Field::LastName];
    if (!TrimBoth(c.fullName).empty()) {
      SplitWholeName(c.fullName, first, last);
    } else {
      last = TrimBoth(OneLine(c.organisation));
    }
  }
  ContactRecord r;
  for (int i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    const std::string& value = !unnamed                ? c.fields[static_cast<size_t>(i)]
                               : f == Field::FirstName ? first
                               : f == Field::LastName  ? last
                                                       : c.fields[static_cast<size_t>(i)];
    const bool given = StoreField(r, f, value, c, phoneFormat, notices);
    if (asGiven != nullptr) asGiven->set(static_cast<size_t>(i), given);
    if (used != nullptr) (*used)[static_cast<size_t>(i)] = value;
  }
  return r;
}

}  // namespace vel::convert
