#include "store/key_rebuild.h"

#include <algorithm>

#include "platform/core/run_time_error.h"
#include "store/internal/save_journal.h"
#include "ui/text.h"

namespace vel {

namespace {
constexpr size_t kLargestKept = 1 << 20;

// The first of name.damaged, name.damaged2, ... that no file holds.
std::string FreeKeptName(const std::string& keyFileName) {
  size_t cut = keyFileName.rfind('/') + 1;  // 0 when there is no directory
  std::string dir = keyFileName.substr(0, cut), base = keyFileName.substr(cut) + ".damaged";
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? base : base + std::to_string(n);
    if (!FileExists(dir, name)) return dir + name;
  }
}

// Copies the old key file beside it; returns the copy's name, empty when
// there was no key file.
std::string KeepOldKeyFile(const std::string& keyFileName) {
  std::string bytes;
  if (!ReadFileHead(keyFileName, kLargestKept + 1, bytes)) return {};
  if (bytes.size() > kLargestKept)
    RaiseError(kErrBadFileFormat, keyFileName + ": too large for a key file; move it away first");
  std::string kept = FreeKeptName(keyFileName);
  ReplaceFileAtomically(kept, bytes);
  return kept;
}

// The key list of the records in the data file, sorted.
void KeysFromRecords(DataSet& ds, RebuildResult& result) {
  KeyListClear(ds.keys);
  int slot = 2;
  for (int r = 2; r <= kMaxNames; ++r) {
    bool whole = ReadRecord(ds, r);
    if (!RecordIsBlank(ds.record)) {
      // A torn last record reads as 0x00 bytes, which would sort before entry 1.
      ContactRecord named = ds.record;
      std::replace(named.bytes.begin(), named.bytes.begin() + kReservedOffset, '\0', ' ');
      std::string name = BuildNamePart(named);
      if (TrimBoth(name).empty()) {
        result.namelessRecords.push_back(r);
      } else {
        PutKeyEntry(ds.keys, slot++, name, GetField(named, Field::Phone1), r);
      }
    }
    if (!whole) break;  // the end of the data file
  }
  SortKeyList(ds.keys);
  result.contacts = slot - 2;
}
}  // namespace

KeyFileState InspectKeyFile(const std::string& keyFileName) {
  std::string bytes;
  KeyList probe;
  if (!ReadFileHead(keyFileName, kKeyFileBytes, bytes)) return KeyFileState::Missing;
  return ParseKeyFile(bytes, probe) ? KeyFileState::Sound : KeyFileState::Damaged;
}

RebuildResult RebuildKeyList(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName) {
  CloseDataSet(ds);
  ds.dataFileName = dataFileName;
  ds.keyFileName = keyFileName;
  OpenRecordFile(ds.dataFile, dataFileName, kRecordBytes);
  RebuildResult result;
  LockExclusive(ds.dataFile);
  try {
    RecoverUnfinishedSave(ds);  // an interrupted import is undone, not rebuilt in
    KeysFromRecords(ds, result);
    result.keptAs = KeepOldKeyFile(keyFileName);
    ds.keyFileDamaged = false;  // it is kept beside the new one
    KeyListSave(ds);
  } catch (...) {
    Unlock(ds.dataFile);
    throw;
  }
  Unlock(ds.dataFile);
  return result;
}

}  // namespace vel
