// The scripted backend that notes whether the screen ever showed a text
// while the program waited: for screens that the script's next key ends.
#pragma once
#include <string>

#include "platform/core/scripted_io.h"

namespace vel::test {

struct SeeingIo : ScriptedIo {
  std::string looked;
  bool seen = false;

 protected:
  void Pump(int64_t waitMs, WaitKind kind) override {
    if (waitMs != 0 && screen.Dump().find(looked) != std::string::npos) seen = true;
    ScriptedIo::Pump(waitMs, kind);
  }
};

}  // namespace vel::test
