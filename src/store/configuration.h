// The configuration file "VELLAMOR.CFG": one 64-byte record (store/
// config_record.h) shared by all data sets, open during an activation.
#pragma once
#include <cstdint>
#include <string_view>

#include "startup/app_state.h"

namespace vel {

// Opens (or creates, 0 bytes) app.loop.configFileName and reads it with
// ReadConfiguration; then sets app.ui.forceMono when MonoDisplay is "Y" or
// the adapter is monochrome (never clears it), and points app.ui.soundSwitch
// at the SoundsOn byte of the record, so that "N" silences every sound.
void LoadConfiguration(App& app);
// Fills app.config.record with the defaults and then with the stored record:
// ConfirmDeletions "Y", NameOrder "L", SoundsOn "Y", PhoneFormat "Y",
// MonoDisplay "N" ("Y" on a monochrome adapter), ShowSpeedIndex "Y" ("N"
// without a mouse), text fields blank. A file longer than 0 bytes replaces
// all of it, a short one as far as it goes (the rest 0x00). NameOrder is "L"
// afterwards whatever the file held. Also used by the settings window to
// discard changes that were not written.
void ReadConfiguration(App& app);
// Writes the 64 bytes of the record at the start of the file.
void SaveConfiguration(App& app);
// Closes the configuration file (the main loop's "close all files").
void CloseConfiguration(App& app);

// The rule of ReadConfiguration on the bytes of a file (of any length).
void ReadConfigurationBytes(ConfigRecord& c, std::string_view fileBytes, int16_t mouseButtons,
                            int32_t videoSegment);

}  // namespace vel
