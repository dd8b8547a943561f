#include "store/read_only_data_set.h"

#include "platform/read_only_record_file.h"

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
  KeyListLoad(ds);
}

}  // namespace vel
