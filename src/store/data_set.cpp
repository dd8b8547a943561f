#include "store/data_set.h"

#include "platform/core/run_time_error.h"
#include "store/bulk_import.h"
#include "store/internal/save_journal.h"

namespace vel {

void StartOpening(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName) {
  CloseDataSet(ds);
  ds.dataFileName = dataFileName;
  ds.keyFileName = keyFileName;
  ds.keyFileFound = false;
  ds.keyFileSeen.clear();
  ds.keyFileDamaged = false;
  KeyListClear(ds.keys);
}

void OpenDataSet(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName) {
  StartOpening(ds, dataFileName, keyFileName);
  OpenRecordFile(ds.dataFile, dataFileName, kRecordBytes);
  // A save another copy left unfinished is finished or undone first.
  LockExclusive(ds.dataFile);
  try {
    RecoverUnfinishedSave(ds);
    KeyListLoad(ds);
  } catch (...) {
    Unlock(ds.dataFile);
    throw;
  }
  Unlock(ds.dataFile);
}

void CloseDataSet(DataSet& ds) {
  DropBegunImportJournal(ds);
  ds.keyFileTemporary.reset();
  CloseRecordFile(ds.dataFile);
  ds.changeDepth = 0;
}

bool ReadRecord(DataSet& ds, int n) {
  // A key file from elsewhere may name any record: only 1 to 800 are read.
  if (n < 1 || n > kMaxNames) return false;
  return ReadRecordAt(ds.dataFile, n, ds.record.bytes.data());
}

void WriteRecord(DataSet& ds, int n) {
  if (n < 1 || n > kMaxNames) RaiseError(kErrIllegalArgument, ds.dataFileName + ": record " + std::to_string(n));
  WriteRecordAt(ds.dataFile, n, ds.record.bytes.data());
}

void CreateDataSetFiles(const std::string& dataFileName, const std::string& keyFileName) {
  DataSet fresh;  // its data file closes, and lets go of the lock, when it goes
  fresh.dataFileName = dataFileName;
  fresh.keyFileName = keyFileName;
  OpenRecordFile(fresh.dataFile, dataFileName, kRecordBytes);
  LockExclusive(fresh.dataFile);
  RecoverUnfinishedSave(fresh);
  // A key file that is already there (its catalogue entry was lost) is an
  // index of contacts: it is kept, never wiped, and a damaged one is 54.
  std::string bytes;
  KeyList existing;
  bool found = ReadFileHead(keyFileName, kKeyFileBytes, bytes);
  if (found && !ParseKeyFile(bytes, existing)) RaiseError(kErrBadFileFormat, keyFileName + ": not a key file");
  if (!found || FirstFreeSlot(existing) == 2) KeyListSave(fresh);
}

}  // namespace vel
