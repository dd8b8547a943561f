#include "store/read_only_data_set.h"

#include "platform/read_only_record_file.h"
#include "store/save_journal.h"

namespace vel {

void OpenDataSetToRead(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName) {
  CloseDataSet(ds);
  ds.dataFileName = dataFileName;
  ds.keyFileName = keyFileName;
  ds.keyFileFound = false;
  ds.keyFileSeen.clear();
  ds.keyFileDamaged = false;
  OpenRecordFileToRead(ds.dataFile, dataFileName, kRecordBytes);
  KeyListClear(ds.keys);
  LockExclusive(ds.dataFile);
  // A save another copy left unfinished must be finished or undone before
  // anything is read: that needs the files opened for writing.
  const bool unfinished = SaveLeftUnfinished(ds);
  Unlock(ds.dataFile);
  if (unfinished) return OpenDataSet(ds, dataFileName, keyFileName);
  KeyListLoad(ds);
}

}  // namespace vel
