/*
 * Moves the configuration between record 1 of its file and memory. Loading sets defaults, lays the
 * stored bytes over them and hands the display and sound choices to the Ui; saving writes the
 * record back whole. LoadConfiguration must come first, since it sets the name by which a later
 * save reopens the file.
 */
#include "store/configuration.h"

#include <algorithm>
#include <cstring>

namespace vel {

namespace {
void SetDefaults(ConfigRecord& c, int16_t mouseButtons, int32_t videoSegment) {
  c.bytes.fill(' ');
  SetField(c, ConfigField::ConfirmDeletions, "Y");
  SetField(c, ConfigField::NameOrder, "L");
  SetField(c, ConfigField::SoundsOn, "Y");
  SetField(c, ConfigField::PhoneFormat, "Y");
  SetField(c, ConfigField::MonoDisplay, videoSegment == kMonoSegment ? "Y" : "N");
  SetField(c, ConfigField::ShowSpeedIndex, mouseButtons == 0 ? "N" : "Y");
}

void EnsureOpen(ConfigFile& config) {
  if (config.file.IsOpen()) return;
  OpenRecordFile(config.file, config.fileName, kConfigBytes);
}
}  // namespace

void ReadConfigurationBytes(ConfigRecord& c, std::string_view fileBytes, int16_t mouseButtons,
                            int32_t videoSegment) {
  SetDefaults(c, mouseButtons, videoSegment);
  if (!fileBytes.empty()) {
    // Only record 1 counts; a short file is read as far as it goes.
    size_t n = std::min(fileBytes.size(), static_cast<size_t>(kConfigBytes));
    // Wipes the defaults too: a 10-byte file leaves bytes 10 to 63 at 0x00, so ShowSpeedIndex
    // counts as off even with a mouse.
    c.bytes.fill('\0');
    std::memcpy(c.bytes.data(), fileBytes.data(), n);
  }
  SetField(c, ConfigField::NameOrder, "L");
}

void ReadConfiguration(ConfigFile& config, const Ui& ui) {
  std::string stored;
  RecordFile& f = config.file;
  if (f.IsOpen() && FileLength(f) > 0) {
    stored.assign(kConfigBytes, '\0');
    ReadRecordAt(f, 1, stored.data());
  }
  ReadConfigurationBytes(config.record, stored, ui.mouseButtons, ui.videoSegment);
}

void LoadConfiguration(ConfigFile& config, const std::string& fileName, Ui& ui) {
  config.fileName = fileName;
  // Closed first because EnsureOpen returns at once on an open file and would keep the earlier
  // one.
  CloseRecordFile(config.file);
  EnsureOpen(config);
  ReadConfiguration(config, ui);
  if (config.record.MonoDisplay() == 'Y') ui.forceMono = true;
  if (ui.videoSegment == kMonoSegment) ui.forceMono = true;
  // Points into config.record, so config must neither move nor go away while ui uses it.
  ui.soundSwitch = &config.record.bytes[cfg::kSoundsOn];
}

void SaveConfiguration(ConfigFile& config) {
  EnsureOpen(config);
  WriteRecordAt(config.file, 1, config.record.bytes.data());
}

void CloseConfiguration(ConfigFile& config) { CloseRecordFile(config.file); }

}  // namespace vel
