// Configuration files from anywhere: ReadConfiguration on arbitrary bytes,
// in memory and through the file. No crash; NameOrder is always "L" and
// record 1 is all that counts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/configuration.h"

namespace {
void Check(bool ok) {
  if (!ok) abort();
}

// A private directory, removed when the run ends. Kept in a plain array:
// the exit handler runs after static strings are gone.
char gDir[256];

const char* Dir() {
  if (gDir[0] == '\0') {
    std::string tmpl = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/vel_fuzz_XXXXXX");
    if (mkdtemp(tmpl.data()) == nullptr || tmpl.size() + 2 > sizeof gDir) abort();
    std::snprintf(gDir, sizeof gDir, "%s/", tmpl.c_str());
    atexit([] {
      std::string cmd = std::string("rm -rf '") + gDir + "'";
      (void)!system(cmd.c_str());
    });
  }
  return gDir;
}

std::string File() { return std::string(Dir()) + "VELLAMOR.CFG"; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vel;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int16_t mouse = size > 0 ? data[0] % 4 : 0;
  int32_t segment = size > 1 && (data[1] & 1) ? kMonoSegment : kColourSegment;
  ConfigRecord c;
  ReadConfigurationBytes(c, bytes, mouse, segment);
  Check(c.NameOrder() == 'L');
  size_t stored = size < 64 ? size : 64;
  for (size_t i = 0; i < 64; ++i) {
    if (i == 55) continue;
    if (size == 0) break;
    Check(c.bytes[i] == (i < stored ? bytes[i] : '\0'));
  }
  for (int f = 0; f <= static_cast<int>(ConfigField::ConfigReserved); ++f) GetField(c, static_cast<ConfigField>(f));

  FILE* out = std::fopen(File().c_str(), "wb");
  if (out == nullptr) abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  App app;
  app.ui.mouseButtons = mouse;
  app.ui.videoSegment = segment;
  app.loop.configFileName = File();
  LoadConfiguration(app);
  Check(std::memcmp(app.config.record.bytes.data(), c.bytes.data(), 64) == 0);
  Check(app.ui.soundSwitch == &app.config.record.bytes[56]);
  Check(!(c.MonoDisplay() == 'Y' || segment == kMonoSegment) || app.ui.forceMono);
  return 0;
}
