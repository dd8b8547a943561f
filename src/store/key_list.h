// The key list: the only index of a data set and the only authority on which
// records are in use. One block of 801 slots of 33 bytes (slot 0 unused);
// entry i (1 to 800) is slot i. Entry 1 always stays blank: a blank name sorts
// before every name. Contacts stand in entries 2 upward without gaps.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

inline constexpr int kMaxNames = 800;  // MaxNames
inline constexpr int kEntryWidth = 33;
inline constexpr int kNamePartWidth = 20;
inline constexpr int kKeyPhoneWidth = 10;
inline constexpr int kRecordNumberWidth = 3;
inline constexpr int kKeyBlockBytes = (kMaxNames + 1) * kEntryWidth;  // 26,433

struct KeyList {
  std::array<char, kKeyBlockBytes> block;
  KeyList() { block.fill(' '); }

  // Entry i, 1 to 800: name part (20), first telephone number (10), record
  // number right-aligned (3).
  std::string_view Entry(int i) const { return {block.data() + kEntryWidth * i, kEntryWidth}; }
  char* EntryData(int i) { return block.data() + kEntryWidth * i; }
  std::string_view NamePart(int i) const { return Entry(i).substr(0, kNamePartWidth); }
  std::string_view Phone(int i) const { return Entry(i).substr(kNamePartWidth, kKeyPhoneWidth); }
  std::string_view RecordField(int i) const {
    return Entry(i).substr(kNamePartWidth + kKeyPhoneWidth, kRecordNumberWidth);
  }
};

}  // namespace vel
