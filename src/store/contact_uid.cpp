/*
 * Makes random contact UIDs and hashes the text bytes of records, singly or in groups of four. The
 * two record hashes must keep the same start value, prime and byte order, because
 * RecordFingerprints leaves its last records to RecordFingerprint and the results have to agree.
 */
#include "store/contact_uid.h"

#include "platform/files/random_bytes.h"

namespace vel {

std::string NewContactUid() {
  std::string b = RandomBytes(16);
  // Only the top bits are fixed: 0xAB here becomes 0x4B, and 0xFF in byte 8 becomes 0xBF, so the
  // first digit of byte 8 is 8, 9, a or b.
  b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string uid;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    const auto byte = static_cast<unsigned char>(b[i]);
    uid += kHex[byte >> 4];
    uid += kHex[byte & 15];
  }
  return uid;
}

uint64_t RecordFingerprint(const ContactRecord& r) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t h = 1469598103934665603ull;
  // Read as unsigned, so that a byte of 0x80 or more is not sign-extended into the upper bits of
  // the hash.
  const auto* bytes = reinterpret_cast<const unsigned char*>(r.bytes.data());
  const auto size = static_cast<size_t>(kReservedOffset);
  size_t i = 0;
  // Four bytes a step, the same hash: every contact's is worked out on each
  // export and import.
  for (; i + 4 <= size; i += 4) {
    h = (h ^ bytes[i]) * kPrime;
    h = (h ^ bytes[i + 1]) * kPrime;
    h = (h ^ bytes[i + 2]) * kPrime;
    h = (h ^ bytes[i + 3]) * kPrime;
  }
  // 73 steps of four cover 292 of the 294 bytes; the last 2 are hashed here.
  for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
  return h;
}

void RecordFingerprints(const ContactRecord* records, size_t count, uint64_t* out) {
  constexpr uint64_t kPrime = 1099511628211ull;
  constexpr uint64_t kBasis = 1469598103934665603ull;
  const auto size = static_cast<size_t>(kReservedOffset);
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const auto* a = reinterpret_cast<const unsigned char*>(records[k].bytes.data());
    const auto* b = reinterpret_cast<const unsigned char*>(records[k + 1].bytes.data());
    const auto* c = reinterpret_cast<const unsigned char*>(records[k + 2].bytes.data());
    const auto* d = reinterpret_cast<const unsigned char*>(records[k + 3].bytes.data());
    uint64_t ha = kBasis, hb = kBasis, hc = kBasis, hd = kBasis;
    for (size_t i = 0; i < size; ++i) {
      ha = (ha ^ a[i]) * kPrime;
      hb = (hb ^ b[i]) * kPrime;
      hc = (hc ^ c[i]) * kPrime;
      hd = (hd ^ d[i]) * kPrime;
    }
    out[k] = ha;
    out[k + 1] = hb;
    out[k + 2] = hc;
    out[k + 3] = hd;
  }
  // Of 10 records, two groups of four are done above, and those at index 8 and 9 here.
  for (; k < count; ++k) out[k] = RecordFingerprint(records[k]);
}

}  // namespace vel
