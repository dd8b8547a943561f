// The key list: the only index of a data set and the only authority on which
// records are in use. One block of 801 slots of 33 bytes (slot 0 unused);
// entry i (1 to 800) is slot i. Entry 1 always stays blank: a blank name sorts
// before every name. Contacts stand in entries 2 upward without gaps.
//
// This header holds the rules that work on the block in memory; the files
// and the operations a screen calls are in store/data_set.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/contact_record.h"

namespace vel {

inline constexpr int kMaxNames = MaxNames;
inline constexpr int kEntryWidth = 33;
inline constexpr int kNamePartWidth = 20;
inline constexpr int kKeyPhoneWidth = 10;
inline constexpr int kRecordNumberWidth = 3;
inline constexpr int kKeyBlockBytes = (kMaxNames + 1) * kEntryWidth;  // 26,433

// The key file: 0xFD, segment and offset words (ignored), the length word
// 26433, the block, 0x1A. 26,441 bytes.
inline constexpr int kKeyHeaderBytes = 7;
inline constexpr int kKeyFileBytes = kKeyHeaderBytes + kKeyBlockBytes + 1;
inline constexpr uint8_t kKeySignature = 0xFD, kKeyEndMark = 0x1A;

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

// The whole block becomes blanks (a new data set).
void KeyListClear(KeyList& keys);

// An entry is free when its name part is all blanks.
bool EntryIsFree(const KeyList& keys, int i);
// The first free entry from entry 2 upward, or 0 when 2 to 800 are all used.
int FirstFreeSlot(const KeyList& keys);
// The record number in columns 31-33 of entry i: 1 to 800, or 0 when the
// columns hold anything else (blank, 0, a sign, letters, out of range: key
// files from elsewhere). A record number 0 reaches no record.
int RecordNumberOf(const KeyList& keys, int i);
// The entry (1 to 800) holding record number r (1 to 800), or 0.
int FindRecord(const KeyList& keys, int r);

// The name part: the last name trimmed, ", ", the first name without its
// leading blanks; a leading ", " (no last name) is dropped; blank-padded or
// cut to 20. Case is kept. All blanks when both names are empty.
std::string BuildNamePart(std::string_view lastName, std::string_view firstName);
std::string BuildNamePart(const ContactRecord& r);
// The same into out, its 20 bytes, with nothing allocated: every contact's
// is made, or compared with the one its extras hold, at each import and
// export.
void PutNamePart(char* out, std::string_view lastName, std::string_view firstName);
void PutNamePart(char* out, const ContactRecord& r);

// Writes entry i: name part (padded or cut to 20), phone (padded or cut to
// 10), record number right-aligned in 3.
void PutKeyEntry(KeyList& keys, int i, std::string_view namePart, std::string_view phone, int record);
// Removes entry i (1 to 800): entries i+1 to 800 move one place forward and
// entry 800 becomes blank. The order stays sorted.
void RemoveKeyEntry(KeyList& keys, int i);

// The sort order: columns 1 to 20 compared byte by byte with a to z folded to
// A to Z (no other character is folded). <0, 0, >0.
int CompareNameParts(std::string_view a, std::string_view b);
// Sorts the run of entries before the first entry (from 2 upward) whose
// columns 1 to 5 are blank; all of 2 to 800 when there is none. Entry 1 is
// left where it is (it is blank in every key file this program writes, and a
// blank sorts first anyway). Not stable; allocates nothing.
void SortKeyList(KeyList& keys);

// The record numbers ReserveNew may give for a new contact in slot k, in the
// order it tries them: k to 800, then 3 to k (the second pass starts at 3, so
// 1 and 2 are never reused). NextCandidate(k, 0) is the first; 0 ends it.
// Numbers held by an entry are still listed: the caller skips them.
int NextCandidate(int k, int previous);
// Which record numbers 1 to 800 an entry holds (index 0 unused).
std::array<bool, kMaxNames + 1> HeldRecords(const KeyList& keys);

// Key file images. ParseKeyFile fills keys from a file's bytes and returns
// true, or returns false and leaves keys unchanged when the file is damaged:
// first byte not 0xFD, length word not 26433, or shorter than header and
// block. Bytes after the block are ignored.
bool ParseKeyFile(std::string_view fileBytes, KeyList& keys);
std::string KeyFileImage(const KeyList& keys);

}  // namespace vel
