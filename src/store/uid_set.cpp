#include "store/uid_set.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vel {

namespace {
constexpr size_t kFirstSlots = 2048;  // a power of two, over twice a data set's records

// A hash of a UID, eight bytes a step.
uint64_t UidHash(std::string_view uid) {
  uint64_t h = uid.size();
  for (size_t at = 0; at < uid.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, uid.data() + at, std::min<size_t>(8, uid.size() - at));
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h;
}

// An empty UID is held as a view of this, to tell it from a free slot.
constexpr char kEmpty[] = "";
}  // namespace

UidSet::UidSet() : slots_(kFirstSlots) {}

size_t UidSet::SlotOf(std::string_view uid) const {
  const size_t mask = slots_.size() - 1;
  size_t s = UidHash(uid) & mask;
  while (slots_[s].data() != nullptr && slots_[s] != uid) s = (s + 1) & mask;
  return s;
}

bool UidSet::Insert(std::string_view uid) {
  if (uid.empty()) uid = std::string_view(kEmpty, 0);
  const size_t s = SlotOf(uid);
  if (slots_[s].data() != nullptr) return false;
  slots_[s] = uid;
  if (++count_ * 2 > slots_.size()) Grow();
  return true;
}

bool UidSet::Contains(std::string_view uid) const { return slots_[SlotOf(uid)].data() != nullptr; }

void UidSet::Clear() {
  std::fill(slots_.begin(), slots_.end(), std::string_view());
  count_ = 0;
}

void UidSet::Grow() {
  std::vector<std::string_view> held;
  held.reserve(count_);
  for (std::string_view uid : slots_)
    if (uid.data() != nullptr) held.push_back(uid);
  slots_.assign(slots_.size() * 2, std::string_view());
  for (std::string_view uid : held) slots_[SlotOf(uid)] = uid;
}

}  // namespace vel
