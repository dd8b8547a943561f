// What the list screen reads from the key list: the text of a row, which
// entries count as blank, the limit index and the speed search. Pure
// functions over the key list; no screen.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/key.h"
#include "store/key_list.h"

namespace vel {

inline constexpr int kListRows = 14;     // window rows 1 to 14, screen rows 7 to 20
inline constexpr int kListLineWidth = 38;  // screen columns 22 to 59
inline constexpr int kLimitFloor = 22;

// Entry index of the key list, or 33 blanks past entry 800: a row beyond the
// end of the key list is drawn as a dotted row and never read from the block.
std::string_view ShownEntry(const KeyList& keys, int index);
// With every blank removed, nothing is left.
bool IsBlankEntry(std::string_view entry);
// The row text after the prefix: the name part and the telephone number in
// the U.S. form (36 characters) or the European form (34); a blank entry
// shows the same shape in dots.
std::string ListRowText(std::string_view entry, bool usFormat);
// Whether Enter may open the entry: something besides blanks, dots, brackets
// and dashes, and a record number other than 0.
bool HoldsContact(std::string_view entry);

// The first entry from entry 2 whose name part is all blanks, 801 when there
// is none, and never less than 22.
int LimitIndex(const KeyList& keys);

// The entry a typed key jumps to: the first entry starting with the key, or
// else the first that starts at or above it (letters a to z of the entries
// counted as capitals); 0 when there is none. The key is upper-cased already.
int SpeedSearchPosition(const KeyList& keys, Key upperKey);

}  // namespace vel
