// Helpers for the start-up tests: a private temporary directory and a
// scripted backend whose display and mouse driver a test chooses.
#pragma once
#include <filesystem>
#include <new>
#include <stdexcept>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/environment.h"
#include "platform/core/run_time_error.h"
#include "platform/core/scripted_io.h"
#include "startup/app_state.h"
#include "startup/start_up.h"
#include "support/temp_dir.h"

namespace vel::test {

// A display, a cursor and a mouse driver of the test's choosing. Counts the
// mouse resets asked for, can make the reset fail, and keeps the first screen
// presented.
class StartIo : public ScriptedIo {
 public:
  enum class ResetFault { None, LogicError, OutOfMemory, Gone, ProgramError };
  explicit StartIo(int buttons = 3, bool mono = false) : ScriptedIo(buttons), mono_(mono) {}

  int resets = 0;
  ResetFault fault = ResetFault::None;
  int startRow = 1, startColumn = 1;
  TextScreen firstPresented;
  bool presentedAny = false;

  int MouseButtonsAvailable() override {
    ++resets;
    switch (fault) {
      case ResetFault::LogicError: throw std::logic_error("no driver");
      case ResetFault::OutOfMemory: throw std::bad_alloc();
      case ResetFault::Gone: throw TerminalGone{};
      case ResetFault::ProgramError: RaiseError(kErrDeviceIo, "mouse device");
      case ResetFault::None: break;
    }
    return ScriptedIo::MouseButtonsAvailable();
  }
  bool IsMonochrome() override { return mono_; }
  std::vector<size_t> soundsAtWrite;  // how many sounds had played at each WriteNormal
  void WriteNormal(std::string_view text) override {
    soundsAtWrite.push_back(sounds.size());
    ScriptedIo::WriteNormal(text);
  }
  int StartCursorRow() override { return startRow; }
  int StartCursorColumn() override { return startColumn; }

 protected:
  void Show(const TextScreen& s) override {
    if (!presentedAny) firstPresented = s;
    presentedAny = true;
    ScriptedIo::Show(s);
  }

 private:
  bool mono_;
};

// A fresh program (module state as at a start) on a StartIo, with its files
// in a temporary directory.
struct StartFixture {
  TempDir home;
  StartIo io;
  App app;
  Environment env;
  explicit StartFixture(int buttons = 3, bool mono = false) : io(buttons, mono) {
    app.ui.io = &io;
    env.variables["VELLAMOR_HOME"] = home.path;
  }
  int Run(const std::string& tail) { return RunStartUp(app, tail, env); }
};

}  // namespace vel::test
