// vCard 3.0 (RFC 2426) for export: one card per contact.
#pragma once
#include <string>
#include <string_view>

#include "contact_values.h"

namespace vel::convert {

// BEGIN, VERSION, UID, N (last; first; ; title; ), FN, ADR with the suite as
// the extended address (when any part of the address is there), a TEL for
// each number (the first typed HOME, the second WORK), NOTE with both lines
// of notes (a line break between them), END. Lines end in CR LF and are folded at 75 octets, never inside a UTF-8
// character; text values are escaped.
std::string VCardOf(const FieldTexts& fields, std::string_view uid);
// The same card added to the end of card.
void AppendVCard(std::string& card, const FieldTexts& fields, std::string_view uid);

// One line of that card, unfolded, for the part of the record a role names;
// false when the card has none (no address, no number, no notes, or Other).
bool PlainCardLine(CardRole role, const FieldTexts& fields, std::string& line);
// Whether line is that line, found without making it: None when the card
// has no such line.
enum class PlainLineMatch { None, Same, Differs };
PlainLineMatch MatchPlainCardLine(CardRole role, const FieldTexts& fields, std::string_view line);
// BEGIN, VERSION and UID.
void AppendCardStart(std::string& card, std::string_view uid);

// A text value with backslash, line break, comma and semicolon escaped.
std::string EscapeText(std::string_view text);
void AppendEscaped(std::string& out, std::string_view text);
// A content line folded at 75 octets, CR LF after each piece.
void AppendFolded(std::string& out, std::string_view line);

}  // namespace vel::convert
