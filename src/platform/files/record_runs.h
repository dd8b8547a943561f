// Runs of consecutive records of a record file in one read or one write, for
// work on many records at once (an import of hundreds of contacts, a read of
// a whole data file) where one call per record would cost a system call each.
#pragma once
#include "platform/files/files.h"

namespace vel {

// Reads records first to first + count - 1 (first >= 1) into buf, which
// holds count x recordLength bytes. Bytes past the end of the file arrive as
// 0x00. Returns how many of the records lay wholly inside the file.
int ReadRecordRun(RecordFile& f, int first, int count, char* buf);
// Writes count records from buf as records first to first + count - 1.
void WriteRecordRun(RecordFile& f, int first, int count, const char* buf);

}  // namespace vel
