// Key files from anywhere: KeyListLoad, then every key-list operation on
// what it loaded. No crash, no access outside the block or the data file's
// 800 records; a list that loaded saves and loads again unchanged.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_dir.h"
#include "platform/core/run_time_error.h"
#include "store/data_set.h"

namespace {

using vel::fuzz::Dir;

void Check(bool ok) {
  // Unlike assert, this still stops the run in a build with NDEBUG.
  if (!ok) abort();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Takes the list by value: the sort and the removal here must not reach the caller's list, which
// DataSetOperations goes on to use together with the files.
void InMemoryRules(vel::KeyList keys, const uint8_t* data, size_t size) {
  using namespace vel;
  int k = FirstFreeSlot(keys);
  auto held = HeldRecords(keys);
  for (int r = NextCandidate(k, 0); r != 0; r = NextCandidate(k, r)) Check(r >= 1 && r <= kMaxNames && !held[0]);
  SortKeyList(keys);
  int end = FirstFreeSlot(keys);
  // The sorted range ends before the first entry whose columns 1 to 5 are
  // blank, which may be entry 2 itself.
  for (int i = 2; i < (end ? end : kMaxNames + 1); ++i) {
    bool blankLead = keys.Entry(i).substr(0, 5).find_first_not_of(' ') == std::string_view::npos;
    if (blankLead) break;
    if (i > 2) Check(CompareNameParts(keys.NamePart(i - 1), keys.NamePart(i)) <= 0);
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string part = BuildNamePart(text.substr(0, size / 2), text.substr(size / 2));
  Check(part.size() == kNamePartWidth);
  // Stays within 1 to kMaxNames: with 800 entries a last byte of 255 gives 1 + 1785 % 800 = 186.
  // Entry 1 can be chosen too.
  int at = size ? 1 + data[size - 1] * 7 % kMaxNames : 1;
  RemoveKeyEntry(keys, at);
  Check(keys.Entry(kMaxNames) == std::string(kEntryWidth, ' '));
  KeyList again;
  Check(ParseKeyFile(KeyFileImage(keys), again) && again.block == keys.block);
}

void DataSetOperations(vel::DataSet& ds, const uint8_t* data, size_t size) {
  using namespace vel;
  // Record numbers are used just as the key file gave them, and the data file was emptied before
  // the open, so these reads also try records that it does not hold.
  for (int i = 1; i <= kMaxNames; ++i) ReadRecord(ds, RecordNumberOf(ds.keys, i));
  int slot = 0, record = 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (ReserveNew(ds, slot, record)) {
    // The lowest record allowed depends on the slot: 2 for slot 2, 3 for a later one.
    Check(slot >= 2 && slot <= kMaxNames && record >= 3 - (slot == 2) && record <= kMaxNames);
    ClearRecord(ds.record);
    SetField(ds.record, Field::LastName, text.substr(0, 40));
    SetField(ds.record, Field::FirstName, "F");
    StoreContact(ds, slot, record);
  }
  // Gives an entry from 2 to kMaxNames, never entry 1: with 800 entries a first byte of 255 gives
  // 2 + 765 % 799 = 767.
  int victim = size ? 2 + data[0] * 3 % (kMaxNames - 1) : 2;
  DeleteContact(ds, victim);
  // Entry 2 is in use, so its contact is changed in place: the record is read first to keep its
  // other fields, then stored under the same slot and record number.
  if (FirstFreeSlot(ds.keys) != 2) {
    ReadRecord(ds, RecordNumberOf(ds.keys, 2));
    SetField(ds.record, Field::Notes1, "changed");
    StoreContact(ds, 2, RecordNumberOf(ds.keys, 2));
  }
  Check(FileLength(ds.dataFile) <= int64_t{kMaxNames} * kRecordBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vel;
  const std::string key = std::string(Dir()) + "VELLAMOR.KEY", dat = std::string(Dir()) + "VELLAMOR.DAT";
  WriteFile(key, data, size);
  // Drops the records that the previous input left, so that a result depends on this input alone.
  truncate(dat.c_str(), 0);
  DataSet ds;
  try {
    OpenDataSet(ds, dat, key);
  } catch (const RunTimeError& e) {
    Check(e.number == kErrBadFileFormat);
    Check(FirstFreeSlot(ds.keys) == 2);  // nothing was loaded
    return 0;
  }
  InMemoryRules(ds.keys, data, size);
  DataSetOperations(ds, data, size);
  // Opened while ds is still open: the new contact, the deletion and the change must have reached
  // the key file without a close.
  DataSet reloaded;
  OpenDataSet(reloaded, dat, key);
  Check(reloaded.keys.block == ds.keys.block);
  return 0;
}
