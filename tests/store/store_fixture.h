// Helpers of the store tests: a private directory per test, file bytes, and
// data sets filled with named contacts.
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/file_faults.h"
#include "platform/core/run_time_error.h"
#include "store/data_set.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "ui/text.h"

namespace vel::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The offset of the first byte in which a and b differ, -1 when equal: a
// readable failure for files of 26,441 bytes.
inline long FirstDifference(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

inline unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// Faults armed by a test never leak into the next one.
struct FaultGuard {
  FaultGuard() { ClearFileFaults(); }
  ~FaultGuard() { ClearFileFaults(); }
};

inline void FillContact(ContactRecord& r, const std::string& last, const std::string& first,
                        const std::string& phone = "", const std::string& notes = "") {
  ClearRecord(r);
  SetField(r, Field::LastName, last);
  SetField(r, Field::FirstName, first);
  SetField(r, Field::Phone1, phone);
  SetField(r, Field::Notes1, notes);
}

// Adds a contact the way the name details form does: ReserveNew, fill the
// record, StoreContact. Returns the record number it was given.
inline int AddContact(DataSet& ds, const std::string& last, const std::string& first,
                      const std::string& phone = "", const std::string& notes = "") {
  int slot = 0, record = 0;
  if (!ReserveNew(ds, slot, record)) ADD_FAILURE() << "no room for " << last;
  FillContact(ds.record, last, first, phone, notes);
  EXPECT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
  return record;
}

// The entry whose name part begins with name, or 0.
inline int EntryNamed(const KeyList& keys, const std::string& name) {
  for (int i = 1; i <= kMaxNames; ++i)
    if (keys.NamePart(i).substr(0, name.size()) == name && keys.NamePart(i)[name.size()] == ' ') return i;
  return 0;
}

inline int ContactCount(const KeyList& keys) {
  int free = FirstFreeSlot(keys);
  return (free == 0 ? kMaxNames + 1 : free) - 2;
}

// A key list whose entries 2, 3, ... hold the given record numbers, named
// "N002", "N003", ... in sorted order.
inline KeyList KeysHolding(const std::vector<int>& records) {
  KeyList keys;
  int slot = 2;
  for (int r : records) {
    char name[16];
    std::snprintf(name, sizeof name, "N%03d", slot);
    PutKeyEntry(keys, slot++, name, "", r);
  }
  return keys;
}

}  // namespace vel::test
