// Records that hold a contact although no key entry names them: the key
// file was lost, or replaced by an older copy. They are never given to a new
// contact, and `vellamor-convert rebuild --force` lists them again. The user
// is told about them once: the fingerprint of the records told about is
// kept in record 1 of the data file (store/internal/first_record.h), and a new
// notice comes only when they change.
#pragma once
#include <cstdint>
#include <string>

#include "store/data_set.h"

namespace vel {

struct UnnamedRecords {
  int count = 0;
  uint64_t fingerprint = 0;  // of their record numbers
  bool told = false;         // the user has been told about these
};

UnnamedRecords FindUnnamedRecords(DataSet& ds);
// Remembers that the user was told about them. Best effort: a data set that
// cannot be written is told about again next time.
void NoteUnnamedRecordsTold(DataSet& ds, uint64_t fingerprint) noexcept;
// The converter's command line that gets them back for this data set.
std::string RebuildCommandFor(const DataSet& ds);

}  // namespace vel
