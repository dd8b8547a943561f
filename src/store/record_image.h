// The records of a data file read in one go, for work that touches every
// record (the check of the extras file, an export): one read of the file,
// kept for the whole command, instead of one read per record or per pass.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/files/files.h"
#include "store/contact_record.h"

namespace vel {

class RecordImage {
 public:
  // Records 1 to 800 of f as the file holds them now (read under the data
  // file's lock). Only the records the file has take room: the room is not
  // cleared before it is read into.
  void Read(RecordFile& f);
  bool IsRead() const { return read_; }
  // Record r (1 to 800) as read; past the end of the file its bytes are 0x00,
  // as ReadRecordAt gives them.
  void Get(int r, ContactRecord& out) const;
  // Let go of the records (they are no longer the file's after a change).
  void Forget();

 private:
  std::unique_ptr<char[]> bytes_;
  int records_ = 0;  // in bytes_, the last one completed with 0x00
  bool read_ = false;
};

}  // namespace vel
