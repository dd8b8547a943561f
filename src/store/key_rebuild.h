// The way back for a data set whose key file was lost or damaged: a new key
// list from the records of the data file. Deleted records are blanked and
// never-written ones read as 0x00, so every record that is not blank holds a
// contact.
#pragma once
#include <string>
#include <vector>

#include "store/data_set.h"

namespace vel {

struct RebuildResult {
  int contacts = 0;                 // entries in the new key list
  std::vector<int> namelessRecords;  // not blank, but no name: left out
  std::string keptAs;               // where the old key file went; empty when there was none
};

// The state of a key file before a rebuild.
enum class KeyFileState { Missing, Damaged, Sound };
KeyFileState InspectKeyFile(const std::string& keyFileName);

// Opens (or creates) dataFileName into ds and, under its lock, builds the key
// list from records 2 to 800 (record 1 is never given out), sorts it and
// saves it atomically as keyFileName. A key file already there is first
// copied beside it as keyFileName + ".damaged" (".damaged2", ... when that is
// taken), never overwritten. One larger than a key file could ever be
// (1 MiB) is left alone and 54 is raised: it is moved away by hand.
RebuildResult RebuildKeyList(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName);

}  // namespace vel
