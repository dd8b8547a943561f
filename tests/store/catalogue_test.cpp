/*
 * Checks the catalogue of data sets against real files in a temporary program directory: what is
 * listed, which number a new data set gets, and what is written for it. A test lays out catalogue
 * bytes and data files, then Open builds the list and Create passes the list's free record on to
 * CreateCatalogueEntry. A record's position, its number field, its in-use flag and the files on
 * disk all have a say, so the cases make them disagree. The rule behind most of them is that a
 * number with something left under it is not handed out again.
 */
#include "store/catalogue.h"

#include <gtest/gtest.h>

#include "store/catalogue_fixture.h"
#include "store/key_list.h"
#include "ui/text.h"

namespace vel {
namespace {

using test::ProgramDirFixture;

struct CatalogueTest : ::testing::Test {
  ProgramDirFixture home;
  RecordFile file;
  // Runs after RecordCountRoundsToTheNearest too, which does not open this file, so closing an
  // unopened RecordFile has to work.
  ~CatalogueTest() override { CloseRecordFile(file); }

  // Tests call this repeatedly on the same file after changing the directory, and each call must
  // list what is there now. The current number decides which row ends in the \xfb mark.
  CatalogueList Open(int current = 2) {
    OpenCatalogue(file, home.dir);
    return BuildCatalogueList(file, home.dir, current);
  }
  // Builds the list anew first, since the free record comes from it. Returns the number given, or
  // 0 if none was left.
  int Create(const std::string& description) {
    const CatalogueList list = Open();
    return CreateCatalogueEntry(file, home.dir, list.freeRecord, description);
  }
  static std::string Numbers(const CatalogueList& list) {
    std::string out;
    // A row starts with a blank, so the three digits are at offsets 1 to 3.
    for (const std::string& item : list.items) out += item.substr(1, 3) + " ";
    return out;
  }
  // n records in use after the fixed ones, numbered 3 upward, without files.
  void WriteCatalogueOf(int n) {
    std::string bytes = ProgramDirFixture::FixedRecords();
    // With no data files these entries stay out of the list, yet they still use up their numbers.
    for (int i = 3; i <= n; ++i) bytes += ProgramDirFixture::Record("gone", ThreeDigits(i));
    home.Write(kCatalogueName, bytes);
  }
};

TEST_F(CatalogueTest, FirstUseWritesTheTwoFixedRecordsAndListsThem) {
  const CatalogueList list = Open();
  EXPECT_EQ(home.Read(kCatalogueName), ProgramDirFixture::FixedRecords());
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0], " 001 " + PadTo("** Create a NEW File **", 40) + " ");
  EXPECT_EQ(list.items[1], " 002 " + PadTo("Default File", 40) + "\xfb");
  // One blank, three digits, one blank, 40 characters of description and the mark: 1 + 3 + 1 + 40
  // + 1 = 46.
  EXPECT_EQ(list.items[1].size(), 46u);
  EXPECT_EQ(list.freeRecord, 3) << "the read past the end is the free record";
}

TEST_F(CatalogueTest, BlankOrDamagedFixedRecordsAreRewritten) {
  const std::string good1 = ProgramDirFixture::Record("** Create a NEW File **", "001");
  const std::string good2 = ProgramDirFixture::Record("Default File", "002");
  struct Case {
    const char* name;
    std::string record1, record2;
  };
  // A fixed record counts as intact only with the flag 'Y' and the number of its own position; 001
  // is a valid number, but not in record 2.
  const Case cases[] = {
      {"blanks", std::string(256, ' '), std::string(256, ' ')},
      {"zero bytes", std::string(256, '\0'), std::string(256, '\0')},
      {"not in use", ProgramDirFixture::Record("x", "001", 'N'), ProgramDirFixture::Record("y", "002", ' ')},
      {"another number", ProgramDirFixture::Record("x", "004"), ProgramDirFixture::Record("y", "001")},
  };
  for (const Case& c : cases) {
    home.Write(kCatalogueName, c.record1 + c.record2);
    Open();
    EXPECT_EQ(home.Read(kCatalogueName), good1 + good2) << c.name;
  }
  // intact records are left as they are, whatever their description
  const std::string own2 = ProgramDirFixture::Record("My Book", "002");
  home.Write(kCatalogueName, good1 + own2);
  EXPECT_EQ(Open().items[1].substr(5, 7), "My Book");
  EXPECT_EQ(home.Read(kCatalogueName), good1 + own2);
}

TEST_F(CatalogueTest, CreatingTheFirstOwnDataSetGivesNumber003) {
  EXPECT_EQ(Create("Friends"), 3);
  EXPECT_EQ(home.CatalogueRecordBytes(3), ProgramDirFixture::Record("Friends", "003"));
  // Three records of 256 bytes: the two fixed ones, written on first use, and the new one.
  EXPECT_EQ(home.Size(kCatalogueName), 768u);
  ASSERT_TRUE(home.Exists("VELLAMOR.003"));
  // A new data set starts with an empty data file, but its key file is written at full size, as
  // the image of an empty key list.
  EXPECT_EQ(home.Size("VELLAMOR.003"), 0u);
  EXPECT_EQ(home.Read("VELLKEY.003"), KeyFileImage(KeyList{}));
  EXPECT_EQ(home.Size("VELLKEY.003"), 26441u);
  EXPECT_FALSE(home.Exists("VELLAMOR.DAT")) << "the default data set is not touched";

  const CatalogueList list = Open(3);
  EXPECT_EQ(Numbers(list), "001 002 003 ");
  EXPECT_EQ(list.items[2], " 003 " + PadTo("Friends", 40) + "\xfb");
  EXPECT_EQ(list.freeRecord, 4);
}

TEST_F(CatalogueTest, AnEntryWhoseDataFileIsMissingIsHiddenAndKeepsItsNumber) {
  ASSERT_EQ(Create("Friends"), 3);
  home.Remove("VELLAMOR.003");
  EXPECT_EQ(Numbers(Open()), "001 002 ");
  // Record 3 is still flagged as in use, so the new entry goes to 4 although 003 is no longer
  // listed.
  EXPECT_EQ(Create("Work"), 4);
  EXPECT_EQ(Numbers(Open()), "001 002 004 ");
  EXPECT_EQ(home.CatalogueRecordBytes(3), ProgramDirFixture::Record("Friends", "003"));
}

TEST_F(CatalogueTest, ALostCatalogueNeverReusesTheFilesOfAnOldDataSet) {
  // The files of 003 and 005 survive a catalogue that was deleted; 004 left
  // only its key file behind.
  home.Write("VELLAMOR.003", std::string(590, 'a'));
  home.Write("VELLKEY.003", "old key file");
  home.Write("VELLKEY.004", "old key file 4");
  home.Write("vellamor.005", "lower case, from a DOS disk");
  // Either kind of file is enough to block a number, in upper or lower case. So 3, 4 and 5 are
  // passed over, and their records are filled in as "(found)" to keep the numbers taken.
  EXPECT_EQ(Create("New"), 6);
  EXPECT_EQ(home.Read("VELLAMOR.003"), std::string(590, 'a'));
  EXPECT_EQ(home.Read("VELLKEY.003"), "old key file");
  EXPECT_EQ(home.Read("VELLKEY.004"), "old key file 4");
  for (int n : {3, 4, 5}) EXPECT_EQ(home.CatalogueRecordBytes(n), ProgramDirFixture::Record("(found)", ThreeDigits(n)));
  EXPECT_EQ(home.CatalogueRecordBytes(6), ProgramDirFixture::Record("New", "006"));
  EXPECT_EQ(Numbers(Open()), "001 002 003 005 006 ") << "004 has no data file";
}

TEST_F(CatalogueTest, TheFreeRecordIsTheFirstNotInUse) {
  // Record 4 is flagged 'N' and lies between two used ones, so it must be taken before the end of
  // the file is.
  home.Write(kCatalogueName, ProgramDirFixture::FixedRecords() + ProgramDirFixture::Record("a", "003") +
                                 ProgramDirFixture::Record("b", "004", 'N') + ProgramDirFixture::Record("c", "005"));
  home.Write("VELLAMOR.003", "");
  home.Write("VELLAMOR.005", "");
  const CatalogueList list = Open();
  EXPECT_EQ(Numbers(list), "001 002 003 005 ");
  EXPECT_EQ(list.freeRecord, 4);
  EXPECT_EQ(CreateCatalogueEntry(file, home.dir, list.freeRecord, "reused"), 4);
  EXPECT_EQ(home.CatalogueRecordBytes(4), ProgramDirFixture::Record("reused", "004"));
}

TEST_F(CatalogueTest, AFreeRecordTakenMeanwhileIsPassedOver) {
  const CatalogueList list = Open();
  ASSERT_EQ(list.freeRecord, 3);
  // another copy creates 003 after this one built its list
  RecordFile other;
  OpenCatalogue(other, home.dir);
  ASSERT_EQ(CreateCatalogueEntry(other, home.dir, 3, "theirs"), 3);
  CloseRecordFile(other);
  // The list still says 3, which is out of date by now. Creation has to look at the record again
  // before writing, or it would overwrite the other copy's entry.
  EXPECT_EQ(CreateCatalogueEntry(file, home.dir, list.freeRecord, "mine"), 4);
  EXPECT_EQ(home.CatalogueRecordBytes(3), ProgramDirFixture::Record("theirs", "003"));
}

TEST_F(CatalogueTest, NoNumberAbove999) {
  WriteCatalogueOf(999);
  CatalogueList list = Open();
  EXPECT_EQ(list.freeRecord, 1000);
  // Record 1000 would need a fourth digit, so creation returns 0 and the file keeps its 999
  // records.
  EXPECT_EQ(CreateCatalogueEntry(file, home.dir, list.freeRecord, "one too many"), 0);
  EXPECT_EQ(home.Size(kCatalogueName), 999u * 256);

  // skipping found files may run past 999 as well
  WriteCatalogueOf(998);
  // Record 999 is free in the catalogue, but this key file blocks it. It becomes a "(found)"
  // entry, and the next candidate, 1000, is refused.
  home.Write("VELLKEY.999", "");
  list = Open();
  EXPECT_EQ(CreateCatalogueEntry(file, home.dir, list.freeRecord, "one too many"), 0);
  EXPECT_EQ(home.CatalogueRecordBytes(999), ProgramDirFixture::Record("(found)", "999"));
  EXPECT_FALSE(home.Exists("VELLAMOR.1000"));
}

TEST_F(CatalogueTest, TheFileNumberIsTheNumericValueOfTheField) {
  struct Case {
    const char* field;
    int number;
  };
  // Blanks are ignored ("0 7" is 7), &H marks hexadecimal, and halves round to the even number, so
  // 2.5 gives 2 and 3.5 gives 4. Text that is no number, or a value outside 1 to 999 such as 1E3,
  // gives 0, which also keeps path characters out of file names.
  const Case cases[] = {
      {"003", 3}, {" 3 ", 3}, {"3  ", 3}, {"0 7", 7}, {"&H5", 5}, {"2.5", 2}, {"3.5", 4},
      {"999", 999}, {"abc", 0}, {"000", 0}, {"-01", 0}, {"1E3", 0}, {"../", 0}, {"/et", 0},
  };
  for (const Case& c : cases) {
    CatalogueRecord r = MakeCatalogueRecord("x", 1);
    // Overwrites just the three number bytes, because MakeCatalogueRecord takes a number and could
    // not produce these fields.
    std::string(c.field).copy(r.bytes.data() + cat::kNumber, 3);
    EXPECT_EQ(FileNumberOf(r), c.number) << c.field;
  }
  // the list shows the digits of the value, never the stored bytes
  home.Write(kCatalogueName, ProgramDirFixture::FixedRecords() + ProgramDirFixture::Record("spaced", " 3 ") +
                                 ProgramDirFixture::Record("nonsense", "../") +
                                 ProgramDirFixture::Record("too big", "1E3"));
  home.Write("VELLAMOR.003", "");
  // " 3 " is shown as 003 because VELLAMOR.003 exists; the other two records have the value 0 and
  // are left out.
  EXPECT_EQ(Numbers(Open()), "001 002 003 ");
}

TEST_F(CatalogueTest, RecordCountRoundsToTheNearest) {
  struct Case {
    size_t bytes;
    int records;
  };
  // With 256-byte records, 6527 bytes are just under 25.5 and count as 25. Exact halves go to the
  // even number: 6528 (25.5) gives 26, and so does 6784 (26.5), while 6785 gives 27.
  for (Case c : {Case{0, 0}, Case{6400, 25}, Case{6527, 25}, Case{6528, 26}, Case{6656, 26}, Case{6784, 26},
                 Case{6785, 27}}) {
    home.Write(kCatalogueName, std::string(c.bytes, ' '));
    RecordFile f;
    // Opened as a plain record file, since OpenCatalogue would rewrite the blank fixed records and
    // could change the size under test.
    OpenRecordFile(f, home.Path(kCatalogueName), kCatalogueRecordBytes);
    EXPECT_EQ(CatalogueRecordCount(f), c.records) << c.bytes;
    CloseRecordFile(f);
  }
}

TEST_F(CatalogueTest, ATornLastRecordStillInUseIsListedAndNotReused) {
  std::string bytes = ProgramDirFixture::FixedRecords() + ProgramDirFixture::Record("torn", "003");
  // 612 bytes round to 2 records, yet the third still has its description, number and flag, which
  // come first in a record. Going by the rounded count alone would give 003 out again.
  bytes.resize(512 + 100);
  home.Write(kCatalogueName, bytes);
  home.Write("VELLAMOR.003", "");
  const CatalogueList list = Open();
  EXPECT_EQ(Numbers(list), "001 002 003 ");
  EXPECT_EQ(list.freeRecord, 4);
}

TEST(CatalogueNames, FileNamesByNumber) {
  EXPECT_EQ(DataFileNameOf(2), "VELLAMOR.DAT");
  EXPECT_EQ(KeyFileNameOf(2), "VELLAMOR.KEY");
  EXPECT_EQ(DataFileNameOf(7), "VELLAMOR.007");
  // The key file needs a stem of its own here: with the number as extension, VELLAMOR.042 is
  // already the data file.
  EXPECT_EQ(KeyFileNameOf(42), "VELLKEY.042");
  EXPECT_EQ(KeyFileNameOf(999), "VELLKEY.999");
}

}  // namespace
}  // namespace vel
