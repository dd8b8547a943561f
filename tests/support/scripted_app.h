// A whole App on the scripted backend, for scenario tests.
#pragma once
#include <memory>

#include "platform/core/scripted_io.h"
#include "startup/app_state.h"

namespace vel::test {

struct ScriptedApp {
  ScriptedIo io;
  App app;
  explicit ScriptedApp(int mouseButtons = 3) : io(mouseButtons) {
    app.ui.io = &io;
    app.ui.mouseButtons = static_cast<int16_t>(mouseButtons);
  }
  Ui& ui() { return app.ui; }
  TextScreen& screen() { return io.screen; }
  // The text of columns [from, to] of a row, as UTF-8.
  std::string Text(int row, int from = 1, int to = 80) const;
};

}  // namespace vel::test
