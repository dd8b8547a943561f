// The configuration record: 64 bytes, four data defaults and six one-letter
// switches. Each switch is tested against one letter; every other byte,
// 0x00 included, counts as the other choice: ConfirmDeletions and SoundsOn
// against "N", MonoDisplay and ShowSpeedIndex against "Y", PhoneFormat
// against "Y" (the field editor alone tests it against "N").
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace vel {

inline constexpr int kConfigBytes = 64;

namespace cfg {
inline constexpr int kDefaultCity = 0, kDefaultCityWidth = 40;
inline constexpr int kDefaultState = 40, kDefaultStateWidth = 2;
inline constexpr int kDefaultZip = 42, kDefaultZipWidth = 9;
inline constexpr int kDefaultAreaCode = 51, kDefaultAreaCodeWidth = 3;
inline constexpr int kConfirmDeletions = 54;  // "N": delete without asking
inline constexpr int kNameOrder = 55;         // always "L" once read
inline constexpr int kSoundsOn = 56;          // "N": every sound silent
inline constexpr int kPhoneFormat = 57;       // "Y": U.S. format
inline constexpr int kMonoDisplay = 58;       // "Y": black-and-white look
inline constexpr int kShowSpeedIndex = 59;    // "Y": the speed search strip
inline constexpr int kConfigReserved = 60, kConfigReservedWidth = 4;
}  // namespace cfg

enum class ConfigField : uint8_t {
  DefaultCity, DefaultState, DefaultZip, DefaultAreaCode, ConfirmDeletions, NameOrder,
  SoundsOn, PhoneFormat, MonoDisplay, ShowSpeedIndex, ConfigReserved,
};

struct ConfigRecord {
  std::array<char, kConfigBytes> bytes;
  ConfigRecord() { bytes.fill(' '); }
  char ConfirmDeletions() const { return bytes[cfg::kConfirmDeletions]; }
  char NameOrder() const { return bytes[cfg::kNameOrder]; }
  char SoundsOn() const { return bytes[cfg::kSoundsOn]; }
  char PhoneFormat() const { return bytes[cfg::kPhoneFormat]; }
  char MonoDisplay() const { return bytes[cfg::kMonoDisplay]; }
  char ShowSpeedIndex() const { return bytes[cfg::kShowSpeedIndex]; }
};

// Field access as for the contact record: get gives the stored bytes
// (trailing blanks included, a view into the record); set cuts and
// blank-pads. A switch is a field of width 1: SetField(c, SoundsOn, "N").
std::string_view GetField(const ConfigRecord& c, ConfigField f);
void SetField(ConfigRecord& c, ConfigField f, std::string_view value);

}  // namespace vel
