// The main loop on the scripted backend: one non-resident activation over
// files written by the test, and the end of the program.
#include "startup/main_loop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/core/cp437.h"
#include "platform/core/run_time_error.h"
#include "support/scripted_app.h"
#include "support/temp_dir.h"
#include "ui/text.h"

namespace vel::test {
namespace {

namespace fs = std::filesystem;
using LoopDir = TempDir;

// A key file as the program writes it: 0xFD, two ignored words, the length
// 26433, the block of 801 slots (slot 0 and entry 1 blank), 0x1A.
std::string KeyFile(const std::vector<std::string>& names) {
  std::string block(26433, ' ');
  for (size_t k = 0; k < names.size(); ++k) {
    char entry[48];
    std::snprintf(entry, sizeof entry, "%-20.20s%-10.10s%3d", names[k].c_str(), "5550001111", int(k) + 2);
    block.replace(33 * (k + 2), 33, entry, 33);
  }
  return std::string("\xFD\0\0\0\0\x41\x67", 7) + block + "\x1A";
}

struct LoopFixture {
  LoopDir dir;
  ScriptedApp a;
  explicit LoopFixture(int mouseButtons = 3) : a(mouseButtons) {
    a.app.start.programDir = dir.Dir();
    a.app.start.noResident = true;
    a.app.start.startCursorRow = 4;
    a.app.start.startCursorColumn = 9;
  }
  // Runs the loop; the status the program ends with.
  int Run() {
    try {
      MainLoop(a.app);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    ADD_FAILURE() << "the main loop returned";
    return -1;
  }
  std::string Shown(int row, int from, int to) const {
    return cp437::ToUtf8(a.io.presented.RowText(row).substr(from - 1, to - from + 1));
  }
};

TEST(MainLoop, EscEndsTheProgramWithTheUsersScreenBack) {
  LoopFixture f;
  f.dir.Write("VELLAMOR.KEY", KeyFile({"Adams, John", "Baker, Ann"}));
  f.a.screen().Put(3, 3, '$', 0x07);
  f.a.screen().cursorRow = 5;
  const TextScreen before = f.a.screen();
  f.a.io.Type(Key::Char(27));
  EXPECT_EQ(f.Run(), 0);
  EXPECT_EQ(f.Shown(7, 23, 33), "Adams, John");
  EXPECT_EQ(f.Shown(8, 23, 32), "Baker, Ann");
  EXPECT_TRUE(f.a.screen().bytes == before.bytes);
  EXPECT_EQ(f.a.screen().cursorRow, 4);
  EXPECT_EQ(f.a.screen().cursorColumn, 9);
  EXPECT_TRUE(f.a.app.start.userScreen.empty());
  EXPECT_TRUE(f.a.app.loop.activationScreen.empty());
  EXPECT_EQ(f.a.app.loop.activationCursorRow, 5);
}

TEST(MainLoop, TheActivationOpensAndCreatesItsFiles) {
  LoopFixture f;
  f.a.io.Type(Key::Char(27));
  EXPECT_EQ(f.Run(), 0);
  EXPECT_TRUE(f.dir.Exists("VELLAMOR.DAT"));
  EXPECT_EQ(f.dir.Read("VELLAMOR.CFG"), "");  // created empty, nothing written
  EXPECT_FALSE(f.dir.Exists("VELLAMOR.KEY"));    // a missing key file is an empty data set
  EXPECT_EQ(f.Shown(7, 23, 42), std::string(20, '.'));
}

TEST(MainLoop, FileNamesFollowTheFileId) {
  struct Case {
    const char* fileId;
    const char* keyFile;
    const char* dataFile;
  } cases[] = {
      {"", "VELLAMOR.KEY", "VELLAMOR.DAT"},
      {"000", "VELLAMOR.KEY", "VELLAMOR.DAT"},
      {"%1000", "VELLAMOR.KEY", "VELLAMOR.DAT"},
      {"-05", "VELLAMOR.KEY", "VELLAMOR.DAT"},
      {"005", "VELLKEYS.005", "VELLDATA.005"},
      {"999", "VELLKEYS.999", "VELLDATA.999"},
      // Only the three digits of the number ever become part of a path.
      {"5/../../x", "VELLKEYS.005", "VELLDATA.005"},
  };
  for (const Case& c : cases) {
    LoopFixture f;
    f.dir.Write(c.keyFile, KeyFile({std::string("Owner of ") + c.keyFile}));
    f.a.app.start.commandTail = c.fileId;
    f.a.io.Type(Key::Char(27));
    EXPECT_EQ(f.Run(), 0) << c.fileId;
    EXPECT_EQ(f.a.app.loop.keyFileName, f.dir.Dir() + c.keyFile) << c.fileId;
    EXPECT_EQ(f.a.app.loop.dataFileName, f.dir.Dir() + c.dataFile) << c.fileId;
    EXPECT_EQ(f.a.app.loop.configFileName, f.dir.Dir() + "VELLAMOR.CFG") << c.fileId;
    EXPECT_EQ(f.a.app.loop.dataDir, f.dir.Dir()) << c.fileId;
    EXPECT_TRUE(f.dir.Exists(c.dataFile)) << c.fileId;
    EXPECT_EQ(f.Shown(7, 23, 42), PadTo(std::string("Owner of ") + c.keyFile, 20)) << c.fileId;
  }
}

TEST(MainLoop, TheChimeSoundsUnlessSoundsAreOff) {
  for (char sounds : {'Y', 'N'}) {
    LoopFixture f;
    std::string cfg(64, ' ');
    cfg[56] = sounds;
    f.dir.Write("VELLAMOR.CFG", cfg);
    f.a.io.Type(Key::Char(27));
    f.Run();
    std::vector<int> hz;
    for (const auto& s : f.a.io.TonesOnly()) hz.push_back(s.hz);
    EXPECT_EQ(hz, sounds == 'Y' ? std::vector<int>({1000, 2000, 3000}) : std::vector<int>()) << sounds;
  }
}

// Ins and Enter open the name details form; Esc there writes nothing and
// the list comes back on the same index.
TEST(MainLoop, TheFormComesBackToTheListOnTheSameIndex) {
  LoopFixture f;
  f.dir.Write("VELLAMOR.KEY", KeyFile({"Adams, John", "Baker, Ann", "Cole, Eve"}));
  const std::string keysBefore = f.dir.Read("VELLAMOR.KEY");
  f.a.io.Ext(80).Ext(82).Type(Key::Char(27)).Type(Key::Char(13)).Type(Key::Char(27)).Type(Key::Char(27));
  EXPECT_EQ(f.Run(), 0);
  EXPECT_EQ(f.a.app.list.rememberedIndex, 3);
  EXPECT_EQ(f.dir.Read("VELLAMOR.KEY"), keysBefore);
  EXPECT_TRUE(f.a.io.ScriptDone());
}

// The action and the index travel apart: deleting entry 27, 82 or 99 deletes
// that contact and acts as nothing else; the list comes back on the index.
TEST(MainLoop, DeleteRemovesTheContactOfItsIndex) {
  for (int index : {27, 82, 99}) {
    LoopFixture f;
    std::vector<std::string> names;
    for (int i = 2; i <= 101; ++i) names.push_back("Name " + std::to_string(1000 + i));
    f.dir.Write("VELLAMOR.KEY", KeyFile(names));
    std::string cfg(64, ' ');
    cfg[54] = 'N';  // delete without asking
    f.dir.Write("VELLAMOR.CFG", cfg);
    for (int i = 2; i < index; ++i) f.a.io.Ext(80);
    f.a.io.Ext(83).Type(Key::Char(27));
    EXPECT_EQ(f.Run(), 0) << index;
    const std::string keys = f.dir.Read("VELLAMOR.KEY");
    ASSERT_EQ(keys.size(), 26441u) << index;
    EXPECT_EQ(keys.find("Name " + std::to_string(1000 + index)), std::string::npos) << index;
    EXPECT_EQ(keys.substr(7 + 33 * index, 9), "Name " + std::to_string(1001 + index)) << index;
    EXPECT_EQ(keys.substr(7 + 33 * 101, 33), std::string(33, ' ')) << index;
    EXPECT_EQ(f.a.app.list.rememberedIndex, index) << index;
    EXPECT_FALSE(f.a.app.loop.uninstallRequested) << index;
  }
}

TEST(MainLoop, TheMenuReturnsToTheListAndItsUninstallEndsTheProgram) {
  LoopFixture f;
  f.dir.Write("VELLAMOR.KEY", KeyFile({"Adams, John", "Baker, Ann"}));
  f.a.io.Ext(68).Type(Key::Char(27)).Ext(80).Ext(68).Type("U");
  EXPECT_EQ(f.Run(), 0);
  EXPECT_TRUE(f.a.app.loop.uninstallRequested);
  EXPECT_EQ(f.a.app.list.rememberedIndex, 3);
  EXPECT_TRUE(f.a.io.ScriptDone());
}

TEST(MainLoop, AMissingKeyFileNeverShowsAnEarlierKeyList) {
  LoopFixture f;
  std::copy_n("Left Over", 9, f.a.app.data.keys.EntryData(2));
  f.a.io.Type(Key::Char(27));
  f.Run();
  EXPECT_EQ(f.Shown(7, 23, 42), std::string(20, '.'));
}

TEST(MainLoop, ADamagedKeyFileIsARunTimeError) {
  LoopFixture f;
  std::string bad = KeyFile({"Adams"});
  bad[0] = 'X';
  f.dir.Write("VELLAMOR.KEY", bad);
  try {
    MainLoop(f.a.app);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 54);
  }
}

// A backend whose terminal hangs up once the script is used up.
struct HangingUpIo : ScriptedIo {
  using ScriptedIo::ScriptedIo;
  void Pump(int64_t waitMs, WaitKind kind) override {
    if (ScriptDone() && kind == WaitKind::Idle) throw TerminalGone{};
    ScriptedIo::Pump(waitMs, kind);
  }
};

TEST(MainLoop, ATerminalThatGoesAwayEndsTheActivationAsLeaveWould) {
  LoopDir dir;
  HangingUpIo io(3);
  App app;
  app.ui.io = &io;
  app.ui.mouseButtons = 3;
  app.start.programDir = dir.Dir();
  app.start.noResident = true;
  io.screen.Put(1, 1, '#', 0x07);
  const TextScreen before = io.screen;
  io.Ext(80);
  int status = -1;
  try {
    MainLoop(app);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(io.screen.bytes == before.bytes);
  EXPECT_EQ(app.list.rememberedIndex, 3);
}

}  // namespace
}  // namespace vel::test
