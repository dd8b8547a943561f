// The open data set: the data file, the key list and the record buffer.
#pragma once
#include <string>

#include "store/contact_record.h"
#include "store/key_list.h"

namespace vel {

struct DataSet {
  KeyList keys;
  ContactRecord record;     // the record buffer of the data file
  std::string dataFileName;  // the current data file's full name
  std::string keyFileName;
};

}  // namespace vel
