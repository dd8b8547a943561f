// The configuration file and its 64-byte record buffer.
#pragma once
#include <string>

#include "store/config_record.h"

namespace vel {

struct ConfigFile {
  ConfigRecord record;  // the record buffer of the configuration file
  std::string fileName;
};

}  // namespace vel
