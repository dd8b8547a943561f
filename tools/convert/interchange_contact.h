// One contact as an interchange file holds it, before it becomes a record:
// the twelve fields in record order as UTF-8 text, as read from a card or a
// row (no rule of the data files applied yet).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "store/contact_record.h"

namespace vel::convert {

// A content line of a card as the extras file keeps it: unfolded, vCard 3.0
// text, and the part of the record it fills (the N, FN, ADR and NOTE taken
// for the fields, the TEL placed as Phone1 or Phone2), or none.
enum class CardRole : char {
  Other = '-', Name = 'N', FullName = 'F', Address = 'A', Phone1 = '1', Phone2 = '2', Note = 'O',
};
struct CardLine {
  CardRole role = CardRole::Other;
  std::string text;
};

struct InterchangeContact {
  std::array<std::string, kFieldCount> fields;  // indexed by Field
  // The whole name (a card's FN, a "Name" column): split into first and last
  // name only when both of those are empty.
  std::string fullName;
  // A card's ORG: the last name of a card that names no person.
  std::string organisation;
  std::string where;                   // "card 3", "row 4": the start of every report line
  std::vector<std::string> notices;    // what the reader had to leave out
  std::vector<std::string> leftOut;    // names of properties or columns with no field here
  bool moreLeftOut = false;            // more names than leftOut may hold (reader_limits.h)
  std::string uid;                     // a card's UID; empty when it has none
  std::vector<CardLine> cardLines;     // every line of a card but BEGIN, END, VERSION, PRODID, REV, UID

  std::string& operator[](Field f) { return fields[static_cast<size_t>(f)]; }
  const std::string& operator[](Field f) const { return fields[static_cast<size_t>(f)]; }
};

// The name of each field in files and on the command line, in record order:
// FirstName, LastName, Title, Street, Suite, City, State, Zip, Phone1,
// Phone2, Notes1, Notes2.
extern const std::array<const char*, kFieldCount> kFieldNames;

}  // namespace vel::convert
