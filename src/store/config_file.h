// The configuration file and its 64-byte record buffer.
#pragma once
#include <string>

#include "platform/files/files.h"
#include "store/config_record.h"

namespace vel {

struct ConfigFile {
  ConfigRecord record;  // the record buffer of the configuration file
  std::string fileName;
  RecordFile file;      // open during an activation
};

}  // namespace vel
