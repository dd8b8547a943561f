// What a file may make the converter hold. An address book file is small (a
// data set holds 799 contacts), but a file from elsewhere may be made to
// blow up: a row of millions of commas, a name of millions of ";", millions
// of parameters or of left-out properties. These limits keep what is held a
// small multiple of the file's size; a file beyond them is refused whole
// with a message that names the limit.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "interchange_contact.h"

namespace vel::convert {

inline constexpr size_t kMostContacts = 10000;   // cards or rows of one file
inline constexpr size_t kMostColumns = 1000;     // of a CSV header row
inline constexpr size_t kMostParameters = 100;   // of one vCard content line
inline constexpr size_t kMostTelephones = 100;   // TEL lines of one card kept to choose from
inline constexpr size_t kMostNotices = 20;       // report lines of one contact
inline constexpr size_t kMostLeftOut = 20;       // names of left-out columns or properties of one contact
inline constexpr size_t kLongestQuoted = 60;     // bytes of a name or value quoted in a message

// Raises InputError when a file holds more contacts than kMostContacts;
// count is how many were read, including the one about to be added.
void CheckContactCount(size_t count);

// text in double quotes for a message, cut after kLongestQuoted bytes (at a
// character boundary) with "..." where it was cut.
std::string Quoted(std::string_view text);
// text cut the same way, without the quotes.
std::string Shortened(std::string_view text);

// A report line of c ("<where>: text"); past kMostNotices one line says
// that more were left unsaid.
void AddNotice(InterchangeContact& c, const std::string& text);
// A name with no field here, once per contact; past kMostLeftOut names,
// c.moreLeftOut says there were more.
void AddLeftOut(InterchangeContact& c, std::string_view name);

}  // namespace vel::convert
