/*
 * Reads and writes the fixed-width fields in a contact record's bytes, and looks up rows of the
 * form's table. Both field accessors take offset and width from PlaceOf, and SetField writes
 * through PutPadded. Clearing and the blank test stop before Reserved, so a cleared record tests
 * blank whatever that byte holds.
 */
#include "store/contact_record.h"

#include <algorithm>
#include <cstring>

#include "platform/core/run_time_error.h"

namespace vel {

std::string_view GetField(const ContactRecord& r, Field f) {
  FieldPlace p = PlaceOf(f);
  return {r.bytes.data() + p.offset, static_cast<size_t>(p.width)};
}

// Fills exactly width bytes, with no terminator: "Ann" in a width of 20 gives 3 bytes and 17
// blanks. value must not overlap the destination, as memcpy forbids it.
void PutPadded(char* at, int width, std::string_view value) {
  size_t n = std::min(value.size(), static_cast<size_t>(width));
  std::memcpy(at, value.data(), n);
  std::memset(at + n, ' ', static_cast<size_t>(width) - n);
}

void SetField(ContactRecord& r, Field f, std::string_view value) {
  FieldPlace p = PlaceOf(f);
  PutPadded(r.bytes.data() + p.offset, p.width, value);
}

void ClearRecord(ContactRecord& r) { std::memset(r.bytes.data(), ' ', kReservedOffset); }

bool RecordIsBlank(const ContactRecord& r) {
  // A byte is a blank or 0x00 exactly when no bit but 0x20 is set: eight
  // bytes are tested at once (an import tests every free record).
  constexpr uint64_t kNotBlank = ~uint64_t{0x2020202020202020u};
  const auto size = static_cast<size_t>(kReservedOffset);
  size_t at = 0;
  for (uint64_t eight = 0; at + sizeof eight <= size; at += sizeof eight) {
    std::memcpy(&eight, r.bytes.data() + at, sizeof eight);
    if ((eight & kNotBlank) != 0) return false;
  }
  // 36 steps of eight cover 288 of the 294 text bytes; the last 6 are tested here.
  return std::all_of(r.bytes.begin() + static_cast<std::ptrdiff_t>(at), r.bytes.begin() + kReservedOffset,
                     [](char c) { return c == ' ' || c == '\0'; });
}

const FieldSpec& FieldRow(int n) {
  if (n < 1 || n > kFieldCount) RaiseError(kErrSubscriptOutOfRange, "field table row " + std::to_string(n));
  return FieldTable[static_cast<size_t>(n - 1)];
}

}  // namespace vel
