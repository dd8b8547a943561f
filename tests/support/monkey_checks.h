// What must hold of a data set on disk whatever was pressed: the key file
// loads, the list follows the rules (for the program's own data sets), every
// entry's record is there, and the contacts change by at most one added and
// one removed between two visits of the list.
#pragma once
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "store/contact_record.h"
#include "store/key_list.h"
#include "support/monkey_data.h"

namespace vel::test {

// The contacts of a data set: each entry's name part and its record's bytes.
using ContactBag = std::multiset<std::string>;

struct DataSetOnDisk {
  bool keyFound = false, keyLoads = false;
  KeyList keys;
  std::string data;
};

inline DataSetOnDisk ReadDataSet(const std::string& keyPath, const std::string& dataPath) {
  DataSetOnDisk d;
  d.keyFound = std::filesystem::exists(keyPath);
  if (d.keyFound) d.keyLoads = ParseKeyFile(ReadBytes(keyPath), d.keys);
  if (std::filesystem::exists(dataPath)) d.data = ReadBytes(dataPath);
  return d;
}

// The record an entry names, or empty when its number reaches none.
inline std::string RecordOf(const DataSetOnDisk& d, int entry) {
  const int r = RecordNumberOf(d.keys, entry);
  const size_t at = static_cast<size_t>(r - 1) * kRecordBytes;
  if (r == 0 || d.data.size() < at + kRecordBytes) return {};
  return d.data.substr(at, kRecordBytes);
}

inline ContactBag BagOf(const DataSetOnDisk& d) {
  ContactBag bag;
  for (int i = 1; i <= kMaxNames; ++i)
    if (!EntryIsFree(d.keys, i)) bag.insert(std::string(d.keys.NamePart(i)) + "|" + RecordOf(d, i));
  return bag;
}

// The rules of a key list the program wrote itself.
inline void CheckOwnRules(const DataSetOnDisk& d, std::vector<std::string>& faults) {
  if (d.keys.Entry(1).find_first_not_of(' ') != std::string_view::npos) faults.push_back("entry 1 is not blank");
  const int end = FirstFreeSlot(d.keys);
  for (int i = std::max(end, 2); end != 0 && i <= kMaxNames; ++i)
    if (!EntryIsFree(d.keys, i)) faults.push_back("a gap before entry " + std::to_string(i));
  std::set<int> held;
  for (int i = 2; i <= (end == 0 ? kMaxNames : end - 1); ++i) {
    if (i > 2 && CompareNameParts(d.keys.NamePart(i - 1), d.keys.NamePart(i)) > 0)
      faults.push_back("entries " + std::to_string(i - 1) + " and " + std::to_string(i) + " out of order");
    const std::string record = RecordOf(d, i);
    if (record.empty()) {
      faults.push_back("entry " + std::to_string(i) + " names no readable record");
      continue;
    }
    if (!held.insert(RecordNumberOf(d.keys, i)).second)
      faults.push_back("record " + std::to_string(RecordNumberOf(d.keys, i)) + " held twice");
    ContactRecord r;
    std::copy(record.begin(), record.end(), r.bytes.begin());
    if (BuildNamePart(r) != d.keys.NamePart(i))
      faults.push_back("entry " + std::to_string(i) + " does not match its record");
  }
}

// The difference between two visits: entries gone and entries new.
inline void BagChange(const ContactBag& before, const ContactBag& after, int& removed, int& added) {
  std::vector<std::string> gone, come;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(come));
  removed = static_cast<int>(gone.size());
  added = static_cast<int>(come.size());
}

}  // namespace vel::test
