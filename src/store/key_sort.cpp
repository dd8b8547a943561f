// The order of the key list: name parts compared byte by byte with only the
// letters a to z folded, so that "smith" follows "Adams" and equals "SMITH".
#include <algorithm>
#include <array>
#include <cstring>

#include "store/key_list.h"

namespace vel {

namespace {
constexpr std::array<uint8_t, 256> MakeFold() {
  std::array<uint8_t, 256> fold{};
  for (int c = 0; c < 256; ++c) fold[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return fold;
}
constexpr std::array<uint8_t, 256> kFold = MakeFold();

using EntryBytes = std::array<char, kEntryWidth>;
static_assert(sizeof(std::array<EntryBytes, 2>) == 2 * kEntryWidth, "entries copy as one run");

bool NameBefore(const EntryBytes& a, const EntryBytes& b) {
  return CompareNameParts({a.data(), kNamePartWidth}, {b.data(), kNamePartWidth}) < 0;
}

// Insertion sort, which is linear for what a change leaves behind (one entry
// out of place, however far); gives up when the list is far from sorted (a
// key file from elsewhere). False when it gave up: the run is then unsorted
// but still holds every entry once.
bool SortNearlySorted(EntryBytes* run, size_t count) {
  size_t moves = 0;
  const size_t budget = 4 * count;
  for (size_t i = 1; i < count; ++i) {
    if (!NameBefore(run[i], run[i - 1])) continue;
    EntryBytes entry = run[i];
    size_t j = i;
    for (; j > 0 && NameBefore(entry, run[j - 1]); --j) run[j] = run[j - 1];
    run[j] = entry;
    moves += i - j;
    if (moves > budget) return false;
  }
  return true;
}

// Entries 2 to the one before the first whose columns 1 to 5 are blank.
int SortedRunEnd(const KeyList& keys) {
  for (int i = 2; i <= kMaxNames; ++i)
    if (keys.Entry(i).substr(0, 5).find_first_not_of(' ') == std::string_view::npos) return i - 1;
  return kMaxNames;
}
}  // namespace

int CompareNameParts(std::string_view a, std::string_view b) {
  size_t n = std::min({a.size(), b.size(), static_cast<size_t>(kNamePartWidth)});
  for (size_t k = 0; k < n; ++k) {
    uint8_t x = kFold[static_cast<uint8_t>(a[k])], y = kFold[static_cast<uint8_t>(b[k])];
    if (x != y) return x < y ? -1 : 1;
  }
  size_t la = std::min(a.size(), static_cast<size_t>(kNamePartWidth));
  size_t lb = std::min(b.size(), static_cast<size_t>(kNamePartWidth));
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

void SortKeyList(KeyList& keys) {
  int last = SortedRunEnd(keys);
  if (last < 3) return;  // one entry or none
  // Entries are copied out to whole 33-byte values for the sort and back.
  std::array<EntryBytes, kMaxNames> run;
  size_t count = static_cast<size_t>(last - 1);
  std::memcpy(run.data(), keys.EntryData(2), count * kEntryWidth);
  if (!SortNearlySorted(run.data(), count)) std::sort(run.begin(), run.begin() + count, NameBefore);
  std::memcpy(keys.EntryData(2), run.data(), count * kEntryWidth);
}

}  // namespace vel
