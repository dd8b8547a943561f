/*
 * Checks how the 64-byte configuration record is loaded, defaulted and saved, and how it steers
 * the sounds and the black-and-white display. A test puts bytes in a temporary VELLAMOR.CFG, calls
 * LoadConfiguration, and looks at the record in memory, the ui state and the file. An empty file
 * gives the defaults, while a file with even a few bytes is taken as it stands, apart from the
 * name order, which becomes 'L' on loading.
 */
#include <gtest/gtest.h>

#include "store/configuration.h"
#include "store_fixture.h"
#include "support/scripted_app.h"
#include "ui/sounds.h"

namespace vel {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct ConfigurationTest : ::testing::Test {
  TempDir dir;
  test::ScriptedApp s;
  App& app = s.app;
  // Built from dir, as app is from s, so dir and s must stay declared above the members that use
  // them.
  std::string cfgFile = dir / "VELLAMOR.CFG";
  void SetUp() override { app.loop.configFileName = cfgFile; }
  // The six one-letter switches follow the text defaults: city 40, state 2, zip 9 and area code 3
  // make offset 54. In order they are deletions, name order, sounds, phone format, monochrome and
  // speed index.
  std::string Switches() const { return std::string(app.config.record.bytes.data() + 54, 6); }
};

TEST_F(ConfigurationTest, FirstRunCreatesAnEmptyFileAndUsesTheDefaults) {
  struct Case { int16_t mouse; int32_t segment; std::string switches; bool forceMono; };
  for (const Case& c : std::vector<Case>{
           {3, kColourSegment, "YLYYNY", false},
           {0, kColourSegment, "YLYYNN", false},  // no mouse: no speed search index
           {2, kMonoSegment, "YLYYYY", true},     // monochrome adapter
       }) {
    // A new directory for each case, so that the file is missing every time.
    TempDir here;
    test::ScriptedApp fresh(c.mouse);
    fresh.app.ui.videoSegment = c.segment;
    fresh.app.loop.configFileName = here / "VELLAMOR.CFG";
    LoadConfiguration(fresh.app.config, fresh.app.loop.configFileName, fresh.app.ui);
    EXPECT_EQ(std::string(fresh.app.config.record.bytes.data() + 54, 6), c.switches);
    EXPECT_EQ(std::string(fresh.app.config.record.bytes.data(), 54), std::string(54, ' '));
    EXPECT_EQ(fresh.app.ui.forceMono, c.forceMono);
    EXPECT_TRUE(SoundsEnabled(fresh.app.ui));
    EXPECT_TRUE(test::Exists(here / "VELLAMOR.CFG"));
    // The defaults exist in memory only; nothing is written to the file until SaveConfiguration.
    EXPECT_EQ(ReadBytes(here / "VELLAMOR.CFG"), "");
    EXPECT_EQ(test::ModeOf(here / "VELLAMOR.CFG"), 0600u);
  }
}

TEST_F(ConfigurationTest, WrittenAndReadBackGivesTheSameBytesButNameOrderL) {
  LoadConfiguration(app.config, app.loop.configFileName, app.ui);
  SetField(app.config.record, ConfigField::DefaultCity, "Springfield");
  SetField(app.config.record, ConfigField::DefaultState, "IL");
  SetField(app.config.record, ConfigField::DefaultZip, "62701");
  SetField(app.config.record, ConfigField::DefaultAreaCode, "217");
  SetField(app.config.record, ConfigField::ConfirmDeletions, "N");
  SetField(app.config.record, ConfigField::NameOrder, "F");
  SetField(app.config.record, ConfigField::PhoneFormat, "N");
  SetField(app.config.record, ConfigField::ShowSpeedIndex, "N");
  SaveConfiguration(app.config);
  // 40 + 2 + 9 + 3 + 6 + 4 = 64 bytes. The sounds 'Y' and the monochrome 'N' were not set above
  // and come from the defaults.
  std::string want = PadTo("Springfield", 40) + "IL" + PadTo("62701", 9) + "217" + "NFYNNN" + "    ";
  EXPECT_EQ(ReadBytes(cfgFile), want);
  test::ScriptedApp other;
  other.app.loop.configFileName = cfgFile;
  LoadConfiguration(other.app.config, other.app.loop.configFileName, other.app.ui);
  // Offset 55 is the name order. Saving writes the 'F' as it is, but loading turns it into 'L', so
  // the second save below replaces the 'F' on disk.
  want[55] = 'L';
  EXPECT_EQ(std::string(other.app.config.record.bytes.data(), 64), want);
  // Saved again: still 64 bytes, records beyond the first never written.
  SaveConfiguration(other.app.config);
  EXPECT_EQ(ReadBytes(cfgFile), want);
}

TEST_F(ConfigurationTest, ShortFileIsReadAsFarAsItGoes) {
  WriteBytes(cfgFile, "Boston    ");  // 10 bytes
  LoadConfiguration(app.config, app.loop.configFileName, app.ui);
  const ConfigRecord& c = app.config.record;
  // What the file does not reach is filled with zero bytes, neither blanks nor defaults.
  EXPECT_EQ(GetField(c, ConfigField::DefaultCity), "Boston    " + std::string(30, '\0'));
  // The length is given because the string holds zero bytes and would otherwise end at the first.
  // The 'L' is there although the file stops long before offset 55.
  EXPECT_EQ(Switches(), std::string("\0L\0\0\0\0", 6));
  EXPECT_TRUE(SoundsEnabled(app.ui));          // only "N" silences
  EXPECT_NE(c.ConfirmDeletions(), 'N');         // still asks
  EXPECT_NE(c.ShowSpeedIndex(), 'Y');           // index hidden
  EXPECT_FALSE(app.ui.forceMono);
  EXPECT_EQ(ReadBytes(cfgFile), "Boston    ");  // reading writes nothing
}

TEST_F(ConfigurationTest, SoundSwitchIsOneLetter) {
  struct Case { char stored; bool sounds; };
  for (const Case& c : std::vector<Case>{{'N', false}, {'n', true}, {'Y', true}, {'\0', true}, {'0', true}}) {
    std::string bytes(64, ' ');
    // Offset 56 is the third switch, sounds. Only a capital 'N' turns them off; a lower-case 'n'
    // or a zero byte does not.
    bytes[56] = c.stored;
    WriteBytes(cfgFile, bytes);
    test::ScriptedApp fresh;
    fresh.app.loop.configFileName = cfgFile;
    LoadConfiguration(fresh.app.config, fresh.app.loop.configFileName, fresh.app.ui);
    EXPECT_EQ(SoundsEnabled(fresh.app.ui), c.sounds) << c.stored;
    // The click shows that the switch reaches the playing itself and not just the query.
    PlayClick(fresh.app.ui);
    EXPECT_EQ(fresh.io.sounds.empty(), !c.sounds) << c.stored;
  }
}

TEST_F(ConfigurationTest, SettingsChangesReachTheSoundsAtOnce) {
  LoadConfiguration(app.config, app.loop.configFileName, app.ui);
  SetField(app.config.record, ConfigField::SoundsOn, "N");
  // SoundsEnabled follows the record in memory, so the change counts without a save.
  EXPECT_FALSE(SoundsEnabled(app.ui));
  // The file is still empty from the first load, so reading it again brings back the default 'Y'.
  ReadConfiguration(app.config, app.ui);  // the settings window discards what was not written
  EXPECT_TRUE(SoundsEnabled(app.ui));
}

TEST_F(ConfigurationTest, MonochromeRules) {
  struct Case { const char* what; char stored; int32_t segment; bool before; char read; bool after; };
  // Stored 'Y', a monochrome adapter or /MONO each suffice to set forceMono, and no stored value
  // clears it. The adapter does not alter a stored 'N', unlike on a first run, where it makes the
  // default 'Y'.
  for (const Case& c : std::vector<Case>{
           {"stored Y sets ForceMono", 'Y', kColourSegment, false, 'Y', true},
           {"stored N on a monochrome adapter: read as N, still black and white", 'N', kMonoSegment, false, 'N', true},
           {"ForceMono from /MONO is never cleared", 'N', kColourSegment, true, 'N', true},
           {"lower-case y is not Y", 'y', kColourSegment, false, 'y', false},
       }) {
    std::string bytes(64, ' ');
    bytes[58] = c.stored;
    WriteBytes(cfgFile, bytes);
    test::ScriptedApp fresh;
    fresh.app.loop.configFileName = cfgFile;
    fresh.app.ui.videoSegment = c.segment;
    fresh.app.ui.forceMono = c.before;
    LoadConfiguration(fresh.app.config, fresh.app.loop.configFileName, fresh.app.ui);
    EXPECT_EQ(fresh.app.config.record.MonoDisplay(), c.read) << c.what;
    EXPECT_EQ(fresh.app.ui.forceMono, c.after) << c.what;
  }
}

TEST_F(ConfigurationTest, UnopenableFileIsARunTimeError) {
  // Loading creates a missing file but not a missing directory, so this path cannot be opened.
  app.loop.configFileName = dir / "missing/VELLAMOR.CFG";
  EXPECT_EQ(test::ErrorOf([&] { LoadConfiguration(app.config, app.loop.configFileName, app.ui); }), kErrPathNotFound);
}

TEST(ReadConfigurationBytes, LongerFileOnlyRecordOneCounts) {
  ConfigRecord c;
  std::string bytes(64, 'A');
  bytes += std::string(64, 'B');
  // 128 bytes make two records; no 'B' may reach the result. The 'L' at offset 55 shows that the
  // name order is forced here, in the step that works on bytes alone.
  ReadConfigurationBytes(c, bytes, 3, kColourSegment);
  std::string want(64, 'A');
  want[55] = 'L';
  EXPECT_EQ(std::string(c.bytes.data(), 64), want);
}

}  // namespace
}  // namespace vel
