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

void EnsureOpen(App& app) {
  if (app.config.file.IsOpen()) return;
  if (app.config.fileName.empty()) app.config.fileName = app.loop.configFileName;
  OpenRecordFile(app.config.file, app.config.fileName, kConfigBytes);
}
}  // namespace

void ReadConfigurationBytes(ConfigRecord& c, std::string_view fileBytes, int16_t mouseButtons,
                            int32_t videoSegment) {
  SetDefaults(c, mouseButtons, videoSegment);
  if (!fileBytes.empty()) {
    // Only record 1 counts; a short file is read as far as it goes.
    size_t n = std::min(fileBytes.size(), static_cast<size_t>(kConfigBytes));
    c.bytes.fill('\0');
    std::memcpy(c.bytes.data(), fileBytes.data(), n);
  }
  SetField(c, ConfigField::NameOrder, "L");
}

void ReadConfiguration(App& app) {
  std::string stored;
  RecordFile& f = app.config.file;
  if (f.IsOpen() && FileLength(f) > 0) {
    stored.assign(kConfigBytes, '\0');
    ReadRecordAt(f, 1, stored.data());
  }
  ReadConfigurationBytes(app.config.record, stored, app.ui.mouseButtons, app.ui.videoSegment);
}

void LoadConfiguration(App& app) {
  app.config.fileName = app.loop.configFileName;
  CloseRecordFile(app.config.file);
  EnsureOpen(app);
  ReadConfiguration(app);
  if (app.config.record.MonoDisplay() == 'Y') app.ui.forceMono = true;
  if (app.ui.videoSegment == kMonoSegment) app.ui.forceMono = true;
  app.ui.soundSwitch = &app.config.record.bytes[cfg::kSoundsOn];
}

void SaveConfiguration(App& app) {
  EnsureOpen(app);
  WriteRecordAt(app.config.file, 1, app.config.record.bytes.data());
}

void CloseConfiguration(App& app) { CloseRecordFile(app.config.file); }

}  // namespace vel
