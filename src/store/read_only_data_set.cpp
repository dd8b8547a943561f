#include "store/read_only_data_set.h"

#include "platform/files/read_only_record_file.h"
#include "store/internal/save_journal.h"

namespace vel {

void OpenDataSetToRead(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName) {
  StartOpening(ds, dataFileName, keyFileName);
  OpenRecordFileToRead(ds.dataFile, dataFileName, kRecordBytes);
  // A save another copy left unfinished must be finished or undone before
  // anything is read: that needs the files opened for writing.
  LockExclusive(ds.dataFile);
  bool unfinished = false;
  try {
    unfinished = SaveLeftUnfinished(ds);
  } catch (...) {
    Unlock(ds.dataFile);
    throw;
  }
  Unlock(ds.dataFile);
  if (unfinished) return OpenDataSet(ds, dataFileName, keyFileName);
  KeyListLoad(ds);
}

}  // namespace vel
