/*
 * Works on the key list's block in memory and turns it into the bytes of a key file and back. The
 * block is the only state: a blank name part marks a free entry, and the record number is text
 * that RecordNumberOf reads anew on each call, for FindRecord and HeldRecords too. PutKeyEntry
 * writes an entry where it is told and leaves sorting to the caller. RemoveKeyEntry closes the
 * gap, so later entries change their numbers.
 */
#include "store/key_list.h"

#include <algorithm>
#include <cstring>

#include "platform/core/run_time_error.h"
#include "ui/text.h"

namespace vel {

namespace {
constexpr int kRecordColumn = kNamePartWidth + kKeyPhoneWidth;

void RequireEntry(int i) {
  if (i < 1 || i > kMaxNames) RaiseError(kErrSubscriptOutOfRange, "key entry " + std::to_string(i));
}
}  // namespace

void KeyListClear(KeyList& keys) { keys.block.fill(' '); }

bool EntryIsFree(const KeyList& keys, int i) {
  RequireEntry(i);
  return keys.NamePart(i).find_first_not_of(' ') == std::string_view::npos;
}

int FirstFreeSlot(const KeyList& keys) {
  // Entry 1 has to stay blank, so a search from 1 would give it out.
  for (int i = 2; i <= kMaxNames; ++i)
    if (EntryIsFree(keys, i)) return i;
  return 0;
}

int RecordNumberOf(const KeyList& keys, int i) {
  RequireEntry(i);
  // Asked of all 800 entries at every opening: the field is walked in place.
  const std::string_view text = keys.RecordField(i);
  size_t k = 0, end = text.size();
  while (k < end && text[k] == ' ') ++k;
  while (end > k && text[end - 1] == ' ') --end;
  if (k == end) return 0;
  int n = 0;
  for (; k < end; ++k) {
    // A sign or a blank between digits ends here: "1 2" gives 0, not 12.
    if (text[k] < '0' || text[k] > '9') return 0;
    n = n * 10 + (text[k] - '0');
  }
  return n >= 1 && n <= kMaxNames ? n : 0;
}

int FindRecord(const KeyList& keys, int r) {
  // Without this check r = 0 would match a blank entry, whose number reads as 0.
  if (r < 1 || r > kMaxNames) return 0;
  for (int i = 1; i <= kMaxNames; ++i)
    if (RecordNumberOf(keys, i) == r) return i;
  return 0;
}

void PutNamePart(char* out, std::string_view lastName, std::string_view firstName) {
  // Made as far as it is kept: a leading ", " (no last name, or one that
  // begins so) is dropped before the cut, so 22 bytes decide it.
  char made[kNamePartWidth + 2];
  size_t n = 0;
  const auto put = [&](std::string_view part) {
    // Cut to the room left: after a last name of 22 bytes or more, the later parts add nothing.
    const size_t k = std::min(part.size(), sizeof made - n);
    std::memcpy(made + n, part.data(), k);
    n += k;
  };
  const size_t first = lastName.find_first_not_of(' ');
  if (first != std::string_view::npos) put(lastName.substr(first, lastName.find_last_not_of(' ') - first + 1));
  put(", ");
  const size_t lead = firstName.find_first_not_of(' ');
  if (lead != std::string_view::npos) put(firstName.substr(lead));
  // With no last name ", Ann" becomes "Ann"; with both names empty n is 2, nothing is kept and the
  // part is all blanks, as in a free entry.
  const size_t from = n >= 2 && made[0] == ',' && made[1] == ' ' ? 2 : 0;
  const size_t kept = std::min(n - from, static_cast<size_t>(kNamePartWidth));
  std::memcpy(out, made + from, kept);
  std::memset(out + kept, ' ', static_cast<size_t>(kNamePartWidth) - kept);  // cut or padded, as PadTo
}

void PutNamePart(char* out, const ContactRecord& r) {
  PutNamePart(out, GetField(r, Field::LastName), GetField(r, Field::FirstName));
}

std::string BuildNamePart(std::string_view lastName, std::string_view firstName) {
  std::string text(static_cast<size_t>(kNamePartWidth), ' ');
  PutNamePart(text.data(), lastName, firstName);
  return text;
}

std::string BuildNamePart(const ContactRecord& r) {
  return BuildNamePart(GetField(r, Field::LastName), GetField(r, Field::FirstName));
}

void PutKeyEntry(KeyList& keys, int i, std::string_view namePart, std::string_view phone, int record) {
  RequireEntry(i);
  if (record < 1 || record > kMaxNames) RaiseError(kErrIllegalArgument, "record number " + std::to_string(record));
  char* at = keys.EntryData(i);
  PutPadded(at, kNamePartWidth, namePart);
  PutPadded(at + kNamePartWidth, kKeyPhoneWidth, phone);
  // Right-aligned after blanks, as "%3d" writes it (every record number
  // has three digits at most), without a formatted print for each entry.
  char* number = at + kRecordColumn;
  std::memset(number, ' ', kRecordNumberWidth);
  // Digits go in from the right: 57 puts 7 in the last column, 5 before it, and the first stays
  // blank.
  for (int n = record, k = kRecordNumberWidth - 1; n > 0 && k >= 0; n /= 10, --k)
    number[k] = static_cast<char>('0' + n % 10);
}

void RemoveKeyEntry(KeyList& keys, int i) {
  RequireEntry(i);
  // The ranges overlap, hence memmove; for entry 800 the length is 0 and only the blanking below
  // acts.
  std::memmove(keys.EntryData(i), keys.EntryData(i + 1), static_cast<size_t>(kMaxNames - i) * kEntryWidth);
  std::memset(keys.EntryData(kMaxNames), ' ', kEntryWidth);
}

// previous alone tells the pass: k or above is the first, below k the second. For k = 5 the order
// is 5 to 800, 3, 4, then 0; k = 2 and k = 3 have no second pass.
int NextCandidate(int k, int previous) {
  if (k < 2 || k > kMaxNames) return 0;
  if (previous == 0) return k;
  if (previous >= k) {
    if (previous < kMaxNames) return previous + 1;
    return 3 < k ? 3 : 0;  // the second pass starts at 3
  }
  return previous + 1 < k ? previous + 1 : 0;  // k itself was tried in the first pass
}

std::array<bool, kMaxNames + 1> HeldRecords(const KeyList& keys) {
  std::array<bool, kMaxNames + 1> held{};
  // An unreadable number marks index 0, which is cleared after the loop.
  for (int i = 1; i <= kMaxNames; ++i) held[static_cast<size_t>(RecordNumberOf(keys, i))] = true;
  held[0] = false;
  return held;
}

bool ParseKeyFile(std::string_view fileBytes, KeyList& keys) {
  if (fileBytes.size() < static_cast<size_t>(kKeyHeaderBytes + kKeyBlockBytes)) return false;
  auto byte = [&](int at) { return static_cast<uint8_t>(fileBytes[static_cast<size_t>(at)]); };
  if (byte(0) != kKeySignature) return false;
  // Low byte first: 65 + 256 * 103 = 26433. The checks come before the copy, so a refused file
  // leaves keys as it was.
  if (byte(5) + 256 * byte(6) != kKeyBlockBytes) return false;
  std::memcpy(keys.block.data(), fileBytes.data() + kKeyHeaderBytes, kKeyBlockBytes);
  return true;
}

std::string KeyFileImage(const KeyList& keys) {
  std::string image(kKeyFileBytes, '\0');
  image[0] = static_cast<char>(kKeySignature);
  // Bytes 1 to 4 held the block's memory segment and offset; zeros serve.
  image[5] = static_cast<char>(kKeyBlockBytes & 0xFF);
  image[6] = static_cast<char>(kKeyBlockBytes >> 8);
  std::memcpy(image.data() + kKeyHeaderBytes, keys.block.data(), kKeyBlockBytes);
  image[kKeyFileBytes - 1] = static_cast<char>(kKeyEndMark);
  return image;
}

}  // namespace vel
