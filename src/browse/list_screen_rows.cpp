/*
 * Turns key entries of 33 characters into list rows and answers the list screen's questions about
 * them. An entry is read by position: the name, the telephone number from offset 20, then the
 * record number. Drawing goes through ShownEntry and ListRowText, while LimitIndex and
 * SpeedSearchPosition give entry indexes. The key list is only read.
 */
#include "browse/list_screen_rows.h"

#include <algorithm>

#include "platform/core/numeric_value.h"

namespace vel {

namespace {

constexpr std::string_view kBlankEntry = "                                 ";  // 33 blanks
static_assert(kBlankEntry.size() == kEntryWidth);

// The key list compares letters a to z as capitals; nothing else is folded.
uint8_t FoldedFirst(std::string_view entry) {
  const auto c = static_cast<uint8_t>(entry[0]);
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

bool IsAllBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string_view ShownEntry(const KeyList& keys, int index) {
  if (index < 1 || index > kMaxNames) return kBlankEntry;
  return keys.Entry(index);
}

bool IsBlankEntry(std::string_view entry) { return IsAllBlanks(entry); }

std::string ListRowText(std::string_view entry, bool usFormat) {
  const std::string dots(kEntryWidth, '.');
  // The dots stay in a named string because e only views them; they are as long as an entry, so
  // the cuts below fit both.
  const std::string_view e = IsBlankEntry(entry) ? std::string_view(dots) : entry;
  const std::string name(e.substr(0, kNamePartWidth));
  if (!usFormat) return name + "    " + std::string(e.substr(20, 10));
  return name + "  (" + std::string(e.substr(20, 3)) + ") " + std::string(e.substr(23, 3)) + "-" +
         std::string(e.substr(26, 4));
}

bool HoldsContact(std::string_view entry) {
  const bool onlyFiller = std::all_of(entry.begin(), entry.end(), [](char c) {
    return c == ' ' || c == '.' || c == '(' || c == ')' || c == '-';
  });
  if (onlyFiller) return false;
  // The filler test spans the record number too, so a blank name with record number 5 gets this
  // far and counts.
  return NumericValue(entry.substr(kNamePartWidth + kKeyPhoneWidth)) != 0;
}

int LimitIndex(const KeyList& keys) {
  const int firstFree = FirstFreeSlot(keys);
  // A 0 from FirstFreeSlot must become 801 before the comparison, or the floor would turn it into
  // 22.
  return std::max(firstFree == 0 ? kMaxNames + 1 : firstFree, kLimitFloor);
}

int SpeedSearchPosition(const KeyList& keys, Key upperKey) {
  // An extended key reads as a 0 byte and its scan code: no one-character
  // entry start equals it, and every start above 0 sorts after it.
  const bool extended = upperKey.kind == Key::Extended;
  const uint8_t k = extended ? 0 : upperKey.code;
  if (!extended)
    for (int i = 1; i <= kMaxNames; ++i)
      if (FoldedFirst(keys.Entry(i)) == k) {
        if (i > 1) return i;
        // A match on entry 1 is left to the next loop, which returns 1 at once because equal
        // passes its test.
        break;
      }
  for (int i = 1; i <= kMaxNames; ++i) {
    const uint8_t first = FoldedFirst(keys.Entry(i));
    if (extended ? first > 0 : first >= k) return i;
  }
  return 0;
}

}  // namespace vel
