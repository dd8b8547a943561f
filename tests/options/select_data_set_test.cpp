/*
 * Exercises the dialog that lists the data sets in the catalogue, opens the chosen one or creates
 * a new one. A choice changes the app's catalogue number, the open data and key files and, for a
 * new set, the catalogue on disk, so the tests compare all three. Catalogue records are 256 bytes
 * long, and the first two are fixed: the entry that creates a file, and the default data set.
 * Several tests call Select twice on one app, so the second call starts from what the first left
 * behind.
 */
#include "options/select_data_set.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "options/options_fixture.h"
#include "platform/files/file_faults.h"
#include "platform/core/run_time_error.h"
#include "store/key_list.h"
#include "support/test_keys.h"
#include "ui/text.h"

namespace vel {
namespace {

using test::OptionsApp;
using test::ProgramDirFixture;

using test::kEnter;
using test::kEsc;

struct SelectTest : ::testing::Test {
  OptionsApp a;
  ProgramDirFixture& home = a.home;

  // The number goes in as the current entry and holds the chosen one afterwards; after Esc it is
  // unchanged.
  void Select() { SelectDataSet(OptionsOf(a.app), a.app.catalogueFileNumber); }
  // Creates a data set through the dialog, from the first pick list row.
  void CreateThroughDialog(const std::string& description) {
    // The cursor starts on entry 001, so the first Enter opens the description dialog and the
    // second accepts what was typed.
    a.io.Type(kEnter).Type(description).Type(kEnter);
    Select();
  }
  // The pick list as shown when the script ran out at it.
  std::vector<std::string> ShownItems() {
    std::vector<std::string> rows;
    // Stops at the first row without a side border in column 15, so a short list yields only its
    // own entries. Columns 17 to 61 hold the five characters of the number and 40 of the
    // description.
    for (int r = 9; r <= 19 && a.screen().CharAt(r, 15) == glyph::kSide; ++r) rows.push_back(a.Text(r, 17, 61));
    return rows;
  }
};

TEST_F(SelectTest, FirstUseListsTheTwoFixedEntriesWithTheCheckMarkOn002) {
  EXPECT_TRUE(a.RunUntilIdle([&] { Select(); }));
  EXPECT_EQ(ShownItems(), (std::vector<std::string>{" 001 " + PadTo("** Create a NEW File **", 40),
                                                    " 002 " + PadTo("Default File", 40)}));
  // Entry n stands on row 8 + n while no entry is left out, so the default data set, 002, is on
  // row 10.
  EXPECT_EQ(a.screen().CharAt(10, 62), glyph::kCheck);
  EXPECT_EQ(a.screen().CharAt(9, 62), ' ');
  // Adding 16 to the foreground colour asks for blinking, as in a text mode attribute.
  EXPECT_EQ(a.screen().AttrAt(10, 20), AttributeOf(1 + 16, 7)) << "the current entry blinks, text 1 on 7";
  EXPECT_EQ(a.screen().AttrAt(9, 16), AttributeOf(4, 7)) << "the cursor marker in the highlight colour";
  EXPECT_EQ(a.screen().AttrAt(8, 20), AttributeOf(9, 7)) << "the frame colour";
  // There was no catalogue before, so showing the list for the first time also writes the two
  // fixed records.
  EXPECT_EQ(home.Read(kCatalogueName), ProgramDirFixture::FixedRecords());
}

TEST_F(SelectTest, EscLeavesEverythingAsItWas) {
  const TextScreen before = a.screen();
  a.io.Type(kEsc);
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 2);
  EXPECT_EQ(a.app.data.dataFileName, home.Path("VELLAMOR.DAT"));
  EXPECT_EQ(a.screen().bytes, before.bytes);
  EXPECT_TRUE(a.app.options.catalogueFile.IsOpen()) << "the catalogue stays open";
}

TEST_F(SelectTest, CreatingANewDataSetGives003AndOpensIt) {
  CreateThroughDialog("Friends");
  EXPECT_EQ(a.app.catalogueFileNumber, 3);
  EXPECT_EQ(a.app.data.dataFileName, home.Path("VELLAMOR.003"));
  EXPECT_EQ(a.app.data.keyFileName, home.Path("VELLKEY.003"));
  EXPECT_EQ(home.CatalogueRecordBytes(3), ProgramDirFixture::Record("Friends", "003"));
  EXPECT_EQ(home.Size("VELLAMOR.003"), 0u);
  // The key file is written at its full size even without a contact, while the data file starts
  // with no bytes at all.
  EXPECT_EQ(home.Size("VELLKEY.003"), 26441u);
  EXPECT_EQ(home.Read("VELLKEY.003"), KeyFileImage(KeyList{}));
  // the dialog stood in rows 11 to 13 with its title
  bool dialogShown = false;
  // The dialog is gone when Select returns, so it has to be looked for in the recorded frames.
  for (const TextScreen& s : a.io.frames)
    dialogShown |= test::RowText(s, 11, 24, 41) == " File Description ";
  EXPECT_TRUE(dialogShown);

  // the new entry carries the check mark from now on
  EXPECT_TRUE(a.RunUntilIdle([&] { Select(); }));
  ASSERT_EQ(ShownItems().size(), 3u);
  EXPECT_EQ(a.screen().CharAt(11, 62), glyph::kCheck);
  EXPECT_EQ(a.screen().CharAt(10, 62), ' ');
}

TEST_F(SelectTest, AnEmptyDescriptionIsAcceptedButEscGoesBackToTheList) {
  a.io.Type(kEnter).Type(kEsc).Type(kEsc);  // Esc in the dialog, then Esc in the list
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 2);
  EXPECT_FALSE(home.Exists("VELLAMOR.003"));
  // Two records of 256 bytes: leaving the dialog with Esc added no third one.
  EXPECT_EQ(home.Size(kCatalogueName), 512u);

  a.io.Type(kEnter).Type(kEnter);
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 3);
  EXPECT_EQ(home.CatalogueRecordBytes(3), ProgramDirFixture::Record("", "003"));
}

TEST_F(SelectTest, After003LostItsDataFileTheNextIs004) {
  CreateThroughDialog("Friends");
  // Data set 003 is still open after it was created, so it is closed before its data file is
  // removed.
  CloseDataSet(a.app.data);
  home.Remove("VELLAMOR.003");
  CreateThroughDialog("Work");
  EXPECT_EQ(a.app.catalogueFileNumber, 4);
  EXPECT_TRUE(home.Exists("VELLAMOR.004"));
  EXPECT_TRUE(home.Exists("VELLKEY.004"));
  EXPECT_TRUE(a.RunUntilIdle([&] { Select(); }));
  const std::vector<std::string> items = ShownItems();
  // The record of 003 is not listed because its data file is gone, yet its number is not given out
  // again: the rows are 001, 002 and 004.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].substr(0, 9), " 004 Work");
}

TEST_F(SelectTest, ALostCatalogueDoesNotEmptyAnOldDataSet) {
  // a data set 003 from before the catalogue was lost: one contact
  KeyList old;
  PutKeyEntry(old, 2, "Adams, Ann", "5551234", 2);
  home.Write("VELLKEY.003", KeyFileImage(old));
  home.Write("VELLAMOR.003", std::string(590, 'x'));
  CreateThroughDialog("New");
  // The files of 003 exist without a catalogue record. They are entered as "(found)" and left
  // alone, and the new data set gets the next number.
  EXPECT_EQ(a.app.catalogueFileNumber, 4);
  EXPECT_EQ(home.Read("VELLKEY.003"), KeyFileImage(old));
  EXPECT_EQ(home.Read("VELLAMOR.003"), std::string(590, 'x'));
  EXPECT_EQ(home.CatalogueRecordBytes(3), ProgramDirFixture::Record("(found)", "003"));
  // the old data set is listed again and opens with its contact
  a.io.Ext(keys::kDown).Ext(keys::kDown).Type(kEnter);
  // Two Downs lead from 001 over 002 to 003, the data set that was found.
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 3);
  EXPECT_EQ(a.app.data.keys.NamePart(2), PadTo("Adams, Ann", 20));
}

TEST_F(SelectTest, ChoosingTheCurrentEntryAgainReloadsItsKeyList) {
  KeyList stored;
  PutKeyEntry(stored, 2, "Baker, Bob", "", 2);
  home.Write("VELLAMOR.KEY", KeyFileImage(stored));
  // With the list in memory emptied, the name checked below can only come from the file.
  KeyListClear(a.app.data.keys);
  a.io.Ext(keys::kDown).Type(kEnter);
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 2);
  EXPECT_EQ(a.app.data.keys.NamePart(2), PadTo("Baker, Bob", 20));
  EXPECT_EQ(a.app.data.dataFileName, home.Path("VELLAMOR.DAT"));
}

TEST_F(SelectTest, ADoubleClickOpensAnEntry) {
  CreateThroughDialog("Friends");
  // Row 10 is the default data set. Friends, just created, is the current one, so the change back
  // to 2 can be seen.
  a.io.DoubleClick(10, 30);
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 2);
  EXPECT_EQ(a.app.data.dataFileName, home.Path("VELLAMOR.DAT"));
}

// The notice stands only while the list is built, and nothing waits then:
// a read that fails in the middle of the build stops the program there, with
// the screen as it stood.
TEST_F(SelectTest, TheWaitNoticeStandsWhileALongCatalogueIsRead) {
  // The two sizes stand on either side of the limit: 25 records are read without a notice, 26 with
  // one.
  for (int records : {25, 26}) {
    std::string bytes = ProgramDirFixture::FixedRecords();
    for (int i = 3; i <= records; ++i) bytes += ProgramDirFixture::Record("gone", ThreeDigits(i));
    home.Write(kCatalogueName, bytes);
    const TextScreen before = a.screen();
    ClearFileFaults();
    // The tenth read falls inside the build of the list, so the exception leaves the screen as it
    // was at that moment.
    InjectFileFault(FileOp::Read, 10, EIO);  // records 1 and 2 are read before the list
    EXPECT_THROW(Select(), RunTimeError);
    ClearFileFaults();
    if (records > 25) {
      EXPECT_EQ(a.Text(1, 1, 6), " WAIT ");
      EXPECT_EQ(a.screen().AttrAt(1, 2), AttributeOf(4 + 16, 7)) << "highlight colour, blinking";
      EXPECT_EQ(test::RowText(a.io.presented, 1, 1, 6), " WAIT ") << "the notice reaches the display";
    } else {
      EXPECT_EQ(a.screen().bytes, before.bytes) << records;
    }
  }
  // once built, the notice is gone again
  a.io.screen.Clear();
  EXPECT_TRUE(a.RunUntilIdle([&] { Select(); }));
  EXPECT_EQ(a.Text(1, 1, 6), "      ");
}

TEST_F(SelectTest, NoNewDataSetAbove999) {
  // The two fixed records and 997 more use up the numbers to 999, the highest that three digits
  // can hold.
  std::string bytes = ProgramDirFixture::FixedRecords();
  for (int i = 3; i <= 999; ++i) bytes += ProgramDirFixture::Record("gone", ThreeDigits(i));
  home.Write(kCatalogueName, bytes);
  a.io.Type(kEnter).Type(kEsc);  // refused: the list stays; then Esc
  Select();
  EXPECT_EQ(a.app.catalogueFileNumber, 2);
  // 999 records of 256 bytes are 255744 bytes, so the refused choice added nothing.
  EXPECT_EQ(home.Size(kCatalogueName), 999u * 256);
  bool bell = false;
  for (const SoundEvent& e : a.io.sounds) bell |= e.kind == SoundEvent::BellKind;
  EXPECT_TRUE(bell) << "the alarm";
  // The refusal comes before the description is asked for: no frame of the whole run shows the
  // dialog.
  for (const TextScreen& s : a.io.frames) EXPECT_NE(test::RowText(s, 11, 24, 41), " File Description ");
}

}  // namespace
}  // namespace vel
