// Reading vCard files: versions 2.1, 3.0 and 4.0 and cards without a
// VERSION line, many cards in one file, folded lines, quoted-printable
// values and the CHARSET parameter of 2.1.
//
// N gives the names (family name, given and additional names, the prefix as
// the title, a suffix after the family name), FN the whole name and ORG the
// organisation (used only when a card names no one); the first ADR the
// address (extended address or post-office box as the suite); the first two
// TEL the numbers (a preferred one first; X-VELLAMOR-FIELD=Phone2 keeps a
// number in its place); NOTE the notes (its first line, and the rest as the
// second). What has no field here is listed in leftOut or notices.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "interchange_contact.h"

namespace vel::convert {

// Every card of the file in order. Raises InputError naming the line when
// the file is not a sequence of BEGIN:VCARD ... END:VCARD cards of content
// lines.
std::vector<InterchangeContact> ReadVCards(std::string_view file);

// About how many cards the file holds (its "BEGIN:" marks), for room.
size_t CardsBegun(std::string_view file);
// The same, each card handed to take as soon as it ends, in order (take may
// move out what it keeps; the rest is dropped): the cards of a file need
// not all be held at once. An InputError may come after some were taken.
using CardTake = std::function<void(InterchangeContact&)>;
void ReadVCardsEach(std::string_view file, const CardTake& take);

// The file without the byte order mark it may begin with.
std::string_view WithoutByteOrderMark(std::string_view file);
// Where a part of a file begins: the number of its first line, and how
// many cards the file ends before it.
struct CardsPartStart {
  int lineNumber = 1;
  size_t cardsBefore = 0;
};
// The cards of a part of a file (one that begins outside a card), read as
// the whole file would be read there: their numbers, lines and the limit
// on contacts count from start. Returns where the part after it begins.
CardsPartStart ReadVCardsPart(std::string_view part, CardsPartStart start, const CardTake& take);

}  // namespace vel::convert
