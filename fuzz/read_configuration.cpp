// Configuration files from anywhere: ReadConfiguration on arbitrary bytes,
// in memory and through the file. No crash; NameOrder is always "L" and
// record 1 is all that counts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_dir.h"
#include "store/configuration.h"

namespace {
void Check(bool ok) {
  if (!ok) abort();
}

using vel::fuzz::Dir;

std::string File() { return std::string(Dir()) + "VELLAMOR.CFG"; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vel;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The mouse count (0 to 3) and the segment come from the same bytes that are parsed, so one
  // input fixes the whole case.
  int16_t mouse = size > 0 ? data[0] % 4 : 0;
  int32_t segment = size > 1 && (data[1] & 1) ? kMonoSegment : kColourSegment;
  ConfigRecord c;
  ReadConfigurationBytes(c, bytes, mouse, segment);
  Check(c.NameOrder() == 'L');
  size_t stored = size < 64 ? size : 64;
  // A 10-byte input must give its own bytes at 0 to 9 and zeros from 10 to 63; byte 55 is exempt,
  // and an empty input is not compared at all.
  for (size_t i = 0; i < 64; ++i) {
    if (i == 55) continue;
    if (size == 0) break;
    Check(c.bytes[i] == (i < stored ? bytes[i] : '\0'));
  }
  for (int f = 0; f <= static_cast<int>(ConfigField::ConfigReserved); ++f) GetField(c, static_cast<ConfigField>(f));

  FILE* out = std::fopen(File().c_str(), "wb");
  if (out == nullptr) abort();
  std::fwrite(data, 1, size, out);
  // Closing flushes the buffered bytes, which LoadConfiguration needs to find on disk.
  std::fclose(out);
  Ui ui;
  ui.mouseButtons = mouse;
  ui.videoSegment = segment;
  ConfigFile config;
  LoadConfiguration(config, File(), ui);
  // Both routes got the same bytes, mouse and segment, so their records must match.
  Check(std::memcmp(config.record.bytes.data(), c.bytes.data(), 64) == 0);
  Check(ui.soundSwitch == &config.record.bytes[56]);
  // One-way check: forceMono may also be set without either cause.
  Check(!(c.MonoDisplay() == 'Y' || segment == kMonoSegment) || ui.forceMono);
  return 0;
}
