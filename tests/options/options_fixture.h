// An App on the scripted backend with a fresh program directory, the
// default data set and the configuration file open, and every presented
// frame kept, so a test can see what stood on the screen while the program
// did not wait (a notice during a long read, the About box during its pause).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "platform/core/scripted_io.h"
#include "startup/app_contexts.h"
#include "store/catalogue_fixture.h"
#include "store/configuration.h"
#include "store/data_set.h"

namespace vel::test {

struct RecordingIo : ScriptedIo {
  using ScriptedIo::ScriptedIo;
  std::vector<TextScreen> frames;

 protected:
  void Show(const TextScreen& s) override {
    ScriptedIo::Show(s);
    frames.push_back(s);
  }
};

inline std::string RowText(const TextScreen& s, int row, int from = 1, int to = 80) {
  std::string out;
  for (int c = from; c <= to; ++c) utf8::Append(out, cp437::ToUnicode(s.CharAt(row, c)));
  return out;
}

struct OptionsApp {
  ProgramDirFixture home;
  RecordingIo io;
  App app;

  explicit OptionsApp(int mouseButtons = 3, int32_t videoSegment = kColourSegment) : io(mouseButtons) {
    app.ui.io = &io;
    app.ui.mouseButtons = static_cast<int16_t>(mouseButtons);
    app.ui.videoSegment = videoSegment;
    app.ui.forceMono = videoSegment == kMonoSegment;
    app.start.programDir = home.dir;
    app.start.noResident = true;
    app.loop.configFileName = home.Path("VELLAMOR.CFG");
    OpenDataSet(app.data, home.Path("VELLAMOR.DAT"), home.Path("VELLAMOR.KEY"));
    LoadConfiguration(app.config, app.loop.configFileName, app.ui);
  }
  ~OptionsApp() {
    CloseConfiguration(app.config);
    CloseDataSet(app.data);
    CloseRecordFile(app.options.catalogueFile);
  }
  Ui& ui() { return app.ui; }
  const TextScreen& screen() const { return io.screen; }
  std::string Text(int row, int from = 1, int to = 80) const { return RowText(io.screen, row, from, to); }
  // Runs f until the script is used up while the program waits, and
  // reports whether it was (the screen then shows what the user saw).
  template <class F>
  bool RunUntilIdle(F f) {
    try {
      f();
    } catch (const ScriptExhausted&) {
      return true;
    }
    return false;
  }
  // Whether any presented frame held text in the given row and columns.
  bool EverShown(int row, int from, const std::string& text) const {
    for (const TextScreen& s : io.frames)
      if (RowText(s, row, from, from + static_cast<int>(text.size()) - 1) == text) return true;
    return false;
  }
};

}  // namespace vel::test
