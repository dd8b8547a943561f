// A set of UIDs seen in place (each a view of a string that outlives the
// set): a table of slots, open addressing, never more than half full. At
// most one UID for each of a data set's 799 records, so its first 2048
// slots (32 KiB) are all most sets take, where a set of strings would take
// a node for each.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace vel {

class UidSet {
 public:
  UidSet();
  // False when uid was in the set already.
  bool Insert(std::string_view uid);
  bool Contains(std::string_view uid) const;
  void Clear();

 private:
  size_t SlotOf(std::string_view uid) const;  // its slot, or the free one where it would go
  void Grow();

  std::vector<std::string_view> slots_;  // a free slot has no data
  size_t count_ = 0;
};

}  // namespace vel
