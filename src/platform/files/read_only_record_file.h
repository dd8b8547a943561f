// A record file opened for reading only: what a command that only reads (a
// list, a query, an export) opens, so that it works on a read-only mount or
// a file it may not write.
#pragma once
#include <string>

#include "platform/files/files.h"

namespace vel {

// Opens the existing file fullName (found without regard to case) for
// reading; nothing is created. Closes f first if open. A missing file is
// run-time error 76, something other than a regular file 75; a FIFO is
// refused without waiting for a writer.
void OpenRecordFileToRead(RecordFile& f, const std::string& fullName, int recordLength);

}  // namespace vel
