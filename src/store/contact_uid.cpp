#include "store/contact_uid.h"

#include "platform/files/random_bytes.h"

namespace vel {

std::string NewContactUid() {
  std::string b = RandomBytes(16);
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
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < kReservedOffset; ++i) {
    h ^= static_cast<unsigned char>(r.bytes[static_cast<size_t>(i)]);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace vel
