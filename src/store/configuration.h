// The configuration file "VELLAMOR.CFG": one 64-byte record (store/
// config_record.h) shared by all data sets, open during an activation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "store/config_file.h"
#include "ui/ui_state.h"

namespace vel {

// Opens (or creates, 0 bytes) fileName and reads it with ReadConfiguration;
// then sets ui.forceMono when MonoDisplay is "Y" or the adapter is
// monochrome (never clears it), and points ui.soundSwitch at the SoundsOn
// byte of the record, so that "N" silences every sound.
void LoadConfiguration(ConfigFile& config, const std::string& fileName, Ui& ui);
// Fills config.record with the defaults and then with the stored record:
// ConfirmDeletions "Y", NameOrder "L", SoundsOn "Y", PhoneFormat "Y",
// MonoDisplay "N" ("Y" on a monochrome adapter), ShowSpeedIndex "Y" ("N"
// without a mouse), text fields blank. A file longer than 0 bytes replaces
// all of it, a short one as far as it goes (the rest 0x00). NameOrder is "L"
// afterwards whatever the file held. Also used by the settings window to
// discard changes that were not written.
// The defaults depend on the mouse and the adapter in ui.
void ReadConfiguration(ConfigFile& config, const Ui& ui);
// Writes the 64 bytes of the record at the start of the file (opened again
// under the name LoadConfiguration was given, when it was closed).
void SaveConfiguration(ConfigFile& config);
// Closes the configuration file (the main loop's "close all files").
void CloseConfiguration(ConfigFile& config);

// The rule of ReadConfiguration on the bytes of a file (of any length).
void ReadConfigurationBytes(ConfigRecord& c, std::string_view fileBytes, int16_t mouseButtons,
                            int32_t videoSegment);

}  // namespace vel
