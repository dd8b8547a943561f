// A contact record: 295 bytes of twelve blank-padded text fields and one
// reserved byte, stored unchanged as one record of the data file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

inline constexpr int kRecordBytes = 295;

enum class Field : uint8_t {
  FirstName, LastName, Title, Street, Suite, City, State, Zip, Phone1, Phone2, Notes1, Notes2,
};
inline constexpr int kFieldCount = 12;

struct FieldPlace {
  int offset;
  int width;
};

// Offsets and widths in record order; Reserved is byte 294.
inline constexpr std::array<FieldPlace, kFieldCount> kFieldPlaces = {{
    {0, 20}, {20, 40}, {60, 3}, {63, 40}, {103, 40}, {143, 40},
    {183, 2}, {185, 9}, {194, 10}, {204, 10}, {214, 40}, {254, 40},
}};
inline constexpr int kReservedOffset = 294;

struct ContactRecord {
  std::array<char, kRecordBytes> bytes;
  ContactRecord() { bytes.fill(' '); }
};

}  // namespace vel
