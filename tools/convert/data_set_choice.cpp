#include "data_set_choice.h"

#include "input_error.h"
#include "store/catalogue.h"
#include "store/configuration.h"
#include "store/read_only_data_set.h"

namespace vel::convert {

namespace {
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

bool DataFileThere(const DataSetChoice& c) {
  return FileExists(DirectoryOf(c.dataFileName), BaseName(c.dataFileName));
}

[[noreturn]] void NotThere(const DataSetChoice& c, const std::string& advice) {
  throw InputError("no data set " + c.dataFileBase + " in " + DirectoryOf(c.dataFileName) + advice);
}
}  // namespace

DataSetChoice ChooseDataSet(const Options& o, const std::string& programDir) {
  DataSetChoice c;
  std::string data = "VELLAMOR.DAT", key = "VELLAMOR.KEY";
  if (o.dataSet == DataSetKind::FileId && o.number > 0) {
    data = "VELLDATA." + ThreeDigits(o.number);
    key = "VELLKEYS." + ThreeDigits(o.number);
  } else if (o.dataSet == DataSetKind::Catalogue) {
    data = DataFileNameOf(o.number);
    key = KeyFileNameOf(o.number);
    c.mustExist = o.number != kDefaultFileNumber;
  }
  c.dataFileName = programDir + data;
  c.keyFileName = programDir + key;
  c.dataFileBase = data;
  return c;
}

void OpenToRead(DataSet& ds, const DataSetChoice& c) {
  // Without its data file a key file names records that are not there; a
  // damaged one is said first (54), as the program would say it.
  if (!DataFileThere(c)) {
    ds.keyFileName = c.keyFileName;
    KeyListLoad(ds);
    NotThere(c, "");
  }
  OpenDataSetToRead(ds, c.dataFileName, c.keyFileName);
}

void OpenToChange(DataSet& ds, const DataSetChoice& c) {
  if (c.mustExist && !DataFileThere(c)) NotThere(c, ": create it with the program's Files menu first");
  OpenDataSet(ds, c.dataFileName, c.keyFileName);
}

char ConfiguredPhoneFormat(const std::string& programDir) {
  std::string bytes;
  ConfigRecord config;
  ReadFileHead(programDir + "VELLAMOR.CFG", kConfigBytes, bytes);
  // The switches a converter has no use for are read as without a mouse on
  // a colour adapter; PhoneFormat does not depend on them.
  ReadConfigurationBytes(config, bytes, 0, 0xB800);
  return config.PhoneFormat();
}

}  // namespace vel::convert
