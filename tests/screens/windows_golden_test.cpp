// Every window of the program once, as the user sees it: the whole program
// is started on the scripted backend, driven by keys to the window, and the
// screen at the moment it waits for the user is compared with its golden
// picture in tests/screens/golden/. VEL_UPDATE_GOLDEN=1 writes the pictures
// anew; read every changed one by eye before keeping it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/environment.h"
#include "platform/core/run_time_error.h"
#include "platform/core/scripted_io.h"
#include "startup/app_state.h"
#include "startup/start_up.h"
#include "support/screen_picture.h"
#include "support/temp_dir.h"

namespace vel::test {
namespace {

// Runs the script; at the first wait after its last key the screen is kept
// and the terminal "goes away", which ends the program as a hang-up does.
// The screen is kept too when the program lets go of the display.
class CheckpointIo : public ScriptedIo {
 public:
  bool reached = false;
  TextScreen atCheckpoint;
  TextScreen atRelease;

  void ReleaseDisplay() override {
    if (!reached) atRelease = screen;
    ScriptedIo::ReleaseDisplay();
  }

 protected:
  void Pump(int64_t waitMs, WaitKind kind) override {
    if (reached) throw TerminalGone{};
    if (ScriptDone() && waitMs != 0) {
      reached = true;
      atCheckpoint = screen;
      throw TerminalGone{};
    }
    ScriptedIo::Pump(waitMs, kind);
  }
};

// Keys by name, as the tmux tests name them; any other word is typed as it stands.
void TypeScript(ScriptedIo& io, const std::string& script) {
  static const std::map<std::string, Key> named = {
      {"Enter", Key::Char(keys::kEnter)}, {"Esc", Key::Char(keys::kEsc)}, {"Space", Key::Char(' ')},
      {"F10", Key::Ext(keys::kF10)},      {"Ins", Key::Ext(keys::kIns)},  {"Del", Key::Ext(keys::kDel)},
      {"Down", Key::Ext(keys::kDown)},    {"Up", Key::Ext(keys::kUp)},
  };
  std::istringstream words(script);
  for (std::string w; words >> w;) {
    const auto it = named.find(w);
    if (it != named.end()) io.Type(it->second);
    else io.Type(w);
  }
}

std::string Padded(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

struct Contact {
  std::string first, last, phone;
};

// The key file and the data file of contacts given in key order.
void WriteDataSet(const TempDir& home, const std::vector<Contact>& contacts) {
  std::string key("\xfd\x00\x00\x00\x00\x41\x67", 7);
  std::string data(295, ' ');  // record 1 is never a contact
  key += std::string(66, ' ');  // slot 0 and entry 1 stay blank
  int record = 2;
  for (const Contact& c : contacts) {
    char number[4];
    std::snprintf(number, sizeof number, "%3d", record++ % 1000);
    key += Padded(c.last + ", " + c.first, 20) + Padded(c.phone, 10) + number;
    data += Padded(c.first, 20) + Padded(c.last, 40) + std::string(134, ' ') + Padded(c.phone, 10) +
            std::string(91, ' ');
  }
  key += std::string(33 * (799 - contacts.size()), ' ') + "\x1a";
  home.Write("VELLAMOR.KEY", key);
  home.Write("VELLAMOR.DAT", data);
}

// The error address names a place in the source, which moves as the source
// does: its digits show as "n" in the picture.
TextScreen WithoutAddress(TextScreen s) {
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const size_t at = s.RowText(r).find("Address# ");
    if (at == std::string::npos) continue;
    for (int c = static_cast<int>(at) + 10; c <= TextScreen::kCols && s.CharAt(r, c) >= '0' && s.CharAt(r, c) <= '9'; ++c)
      s.Put(r, c, 'n', s.AttrAt(r, c));
  }
  return s;
}

struct WindowCase {
  const char* name;
  const char* options;  // the command line
  const char* keys;     // from the start of the program
  const char* printer;  // LPT1: "missing" (cannot be opened), "file", or nothing
};

// From the title box, Space goes on to the list.
const WindowCase kWindows[] = {
    {"title_box", "/NOTSR", "", nullptr},
    {"list", "/NOTSR", "Space", nullptr},
    {"list_mono", "/NOTSR /MONO", "Space", nullptr},
    {"form_add", "/NOTSR", "Space Ins", nullptr},
    {"form_change", "/NOTSR", "Space Down Enter", nullptr},
    {"confirm_delete", "/NOTSR", "Space Del", nullptr},
    {"options_menu", "/NOTSR", "Space F10", nullptr},
    {"settings", "/NOTSR", "Space F10 s", nullptr},
    {"data_defaults", "/NOTSR", "Space F10 d", nullptr},
    {"file_selection", "/NOTSR", "Space F10 f", nullptr},
    {"file_description", "/NOTSR", "Space F10 f Enter", nullptr},
    {"report_type", "/NOTSR", "Space F10 p", nullptr},
    {"report_which", "/NOTSR", "Space F10 p S", nullptr},
    {"report_select_names", "/NOTSR", "Space F10 p S S", nullptr},
    {"report_range", "/NOTSR", "Space F10 p S R", nullptr},
    {"output_selection", "/NOTSR", "Space F10 p S A", nullptr},
    {"printer_not_ready", "/NOTSR", "Space F10 p S A 1", "missing"},
    {"printer_test_pattern", "/NOTSR", "Space F10 p R A 1", "file"},
    {"report_file_name", "/NOTSR", "Space F10 p S A 3", nullptr},
};

class WindowsLook : public ::testing::TestWithParam<WindowCase> {
 protected:
  void TearDown() override { ::unsetenv("VELLAMOR_LPT1"); }
};

TEST_P(WindowsLook, AsTheGoldenPictureShows) {
  const WindowCase& c = GetParam();
  TempDir home("vel-screens");
  WriteDataSet(home, {{"John", "Adams", "5551234567"}, {"Ann", "Baker", "5552345678"}, {"Eve", "Cole", ""}});
  if (c.printer) {
    const std::string port = std::string(c.printer) == "file" ? home.Path("lpt1") : home.Path("none/lpt1");
    if (std::string(c.printer) == "file") home.Write("lpt1", "");
    ::setenv("VELLAMOR_LPT1", port.c_str(), 1);
  }
  CheckpointIo io;
  TypeScript(io, c.keys);
  App app;
  app.ui.io = &io;
  Environment env;
  env.variables["VELLAMOR_HOME"] = home.path;
  RunStartUp(app, c.options, env);
  ASSERT_TRUE(io.reached) << "the program ended before the script was used up";
  EXPECT_TRUE(MatchesGolden(c.name, ScreenPicture(io.atCheckpoint)));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowsLook, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged key file: the error window, as it stands when the program lets
// go of the display (it does not wait for a key).
TEST(ErrorWindowLook, AsTheGoldenPictureShows) {
  TempDir home("vel-screens");
  home.Write("VELLAMOR.KEY", "XYZ");
  CheckpointIo io;
  TypeScript(io, "Space");
  App app;
  app.ui.io = &io;
  Environment env;
  env.variables["VELLAMOR_HOME"] = home.path;
  EXPECT_NE(RunStartUp(app, "/NOTSR", env), 0);
  ASSERT_TRUE(io.released);
  EXPECT_TRUE(MatchesGolden("error_window", ScreenPicture(WithoutAddress(io.atRelease))));
}

}  // namespace
}  // namespace vel::test
