/*
 * Finds each ConfigField's bytes in the 64-byte record through one table, which reading and
 * writing share.
 */
#include "store/config_record.h"

#include <array>

#include "store/contact_record.h"

namespace vel {

namespace {
struct ConfigPlace {
  int offset;
  int width;
};

// In the order of ConfigField.
constexpr std::array<ConfigPlace, 11> kConfigPlaces = {{
    {cfg::kDefaultCity, cfg::kDefaultCityWidth},
    {cfg::kDefaultState, cfg::kDefaultStateWidth},
    {cfg::kDefaultZip, cfg::kDefaultZipWidth},
    {cfg::kDefaultAreaCode, cfg::kDefaultAreaCodeWidth},
    {cfg::kConfirmDeletions, 1},
    {cfg::kNameOrder, 1},
    {cfg::kSoundsOn, 1},
    {cfg::kPhoneFormat, 1},
    {cfg::kMonoDisplay, 1},
    {cfg::kShowSpeedIndex, 1},
    {cfg::kConfigReserved, cfg::kConfigReservedWidth},
}};

// The enum value is the row number, with no bounds check: DefaultZip is 2, which gives offset 42
// and width 9.
ConfigPlace PlaceOf(ConfigField f) { return kConfigPlaces[static_cast<size_t>(f)]; }
}  // namespace

std::string_view GetField(const ConfigRecord& c, ConfigField f) {
  ConfigPlace p = PlaceOf(f);
  // Nothing ends the text: the next field's bytes follow directly after p.width, so use the view's
  // size.
  return {c.bytes.data() + p.offset, static_cast<size_t>(p.width)};
}

void SetField(ConfigRecord& c, ConfigField f, std::string_view value) {
  ConfigPlace p = PlaceOf(f);
  PutPadded(c.bytes.data() + p.offset, p.width, value);
}

}  // namespace vel
