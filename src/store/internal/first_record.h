// Record 1 of a data file. No contact is ever given record number 1, so the
// store keeps its own small records there: the journal of an unfinished
// save (save_journal.h) or the mark that the user has been told about
// records no key entry names (unnamed_records.h). Each is stamped with a
// signature and a checksum, so that nothing else is ever taken for one.
#pragma once
#include <cstdint>
#include <string_view>

#include "store/data_set.h"

namespace vel {

enum class FirstRecordUse {
  Free,     // blank, 0x00 or past the end of the file
  Journal,  // an unfinished save
  Told,     // the told mark
  Taken,    // a contact of a data file from elsewhere, or named by a key entry
};

struct FirstRecord {
  FirstRecordUse use = FirstRecordUse::Free;
  bool zeros = true;      // Free: 0x00 bytes (or past the end), not blanks
  uint64_t told = 0;      // Told: the fingerprint told about
  ContactRecord bytes;    // as read (0x00 past the end)
};

FirstRecord ReadFirstRecord(DataSet& ds);
void WriteFirstRecord(DataSet& ds, const ContactRecord& r);

// The 64-bit FNV-1a hash of the bytes.
uint64_t Fingerprint(std::string_view bytes);

// A stamped record of kind ('J' journal, 'T' told mark) with payload from
// byte 17 on; the checksum follows the payload. Payloads are at most 256
// bytes.
ContactRecord StampedRecord(char kind, std::string_view payload);
// The payload of a stamped record of kind, of the given size; false when r
// is not one.
bool StampedPayload(const ContactRecord& r, char kind, size_t size, std::string_view& payload);

// Little-endian numbers in payloads.
void PutNumber(std::string& out, uint64_t value, int bytes);
uint64_t GetNumber(std::string_view in, size_t at, int bytes);

}  // namespace vel
