/*
 * Tells what record 1 of a data file holds, and builds and checks the stamped records kept there.
 * A stamped record is the signature, a kind byte, the payload and a Fingerprint of all three;
 * StampedRecord and StampedPayload must agree on that layout. ReadFirstRecord classifies the bytes
 * through UseOf, then lets the key list overrule any result but a journal.
 */
#include "store/internal/first_record.h"

#include <algorithm>
#include <string>

namespace vel {

namespace {
// Bytes no typed name holds: a contact's record never begins so.
constexpr std::string_view kSignature{"\x01VELLAMOR-STORE\x01", 16};
constexpr size_t kPayloadAt = 17, kChecksumBytes = 8;

FirstRecordUse UseOf(const ContactRecord& r, FirstRecord& f) {
  std::string_view payload;
  if (StampedPayload(r, 'J', 0, payload)) return FirstRecordUse::Journal;
  if (StampedPayload(r, 'T', 8, payload)) {
    f.told = GetNumber(payload, 0, 8);
    return FirstRecordUse::Told;
  }
  // Tests Reserved too, unlike RecordIsBlank: a mix of blanks and 0x00 is still Free, but with
  // zeros false.
  const bool zeros = std::all_of(r.bytes.begin(), r.bytes.end(), [](char c) { return c == '\0'; });
  f.zeros = zeros;
  return zeros || RecordIsBlank(r) ? FirstRecordUse::Free : FirstRecordUse::Taken;
}
}  // namespace

uint64_t Fingerprint(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Lowest byte first: 0x1234 in 2 bytes goes out as 0x34, 0x12. bytes is at most 8, the size of
// value.
void PutNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetNumber(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could set all the bits above it.
  for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(in[at + size_t(i)])) << (8 * i);
  return v;
}

ContactRecord StampedRecord(char kind, std::string_view payload) {
  ContactRecord r;  // blanks after the checksum
  std::string head(kSignature);
  head.push_back(kind);
  head.append(payload);
  PutNumber(head, Fingerprint(head), kChecksumBytes);
  // A 256-byte payload ends at 17 + 256 + 8 = 281, within the 295 bytes of the record.
  std::copy(head.begin(), head.end(), r.bytes.begin());
  return r;
}

// payload is set only on success and points into r, so it must not outlive r.
bool StampedPayload(const ContactRecord& r, char kind, size_t size, std::string_view& payload) {
  const std::string_view all(r.bytes.data(), r.bytes.size());
  if (all.substr(0, kSignature.size()) != kSignature || all[kSignature.size()] != kind) return false;
  // size 0: the journal, whose payload is always 256 bytes.
  if (size == 0) size = 256;
  if (kPayloadAt + size + kChecksumBytes > all.size()) return false;
  if (GetNumber(all, kPayloadAt + size, kChecksumBytes) != Fingerprint(all.substr(0, kPayloadAt + size))) return false;
  payload = all.substr(kPayloadAt, size);
  return true;
}

FirstRecord ReadFirstRecord(DataSet& ds) {
  FirstRecord f;
  // Reading record 1 can change endOfFile, so the flag left by the caller's last read is kept and
  // put back.
  const bool endOfFile = ds.dataFile.endOfFile;
  ReadRecordAt(ds.dataFile, 1, f.bytes.bytes.data());
  ds.dataFile.endOfFile = endOfFile;
  f.use = UseOf(f.bytes, f);
  // A key file from elsewhere may name record 1: then it is a contact's.
  if (FindRecord(ds.keys, 1) != 0 && f.use != FirstRecordUse::Journal) f.use = FirstRecordUse::Taken;
  return f;
}

void WriteFirstRecord(DataSet& ds, const ContactRecord& r) { WriteRecordAt(ds.dataFile, 1, r.bytes.data()); }

}  // namespace vel
