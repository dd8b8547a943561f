// sync DIR: additions, changes and deletions on either side reach the other;
// conflicts keep the data set's fields and both sides' details; a deletion
// never removes what the other side changed; a data set's 799 are the limit;
// a run with nothing changed writes nothing; the program open meanwhile
// loses nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "convert_fixture.h"
#include "store/contact_extras.h"

namespace vel {
namespace {

using test::TempDir;

// Each test gets its own data folder with a card folder inside it. The helpers open the data set
// afresh on every call, so they see what the last sync left on disk instead of an older key list
// in memory.
struct SyncFixture : ::testing::Test {
  TempDir home;
  // Must be declared after home, since members are initialized in order and this one uses it. The
  // trailing slash lets file names be appended directly, and the expected messages contain it too.
  std::string dir = home / "cards/";

  void SetUp() override { ::mkdir(dir.c_str(), 0700); }

  convert::Outcome Sync() {
    convert::Outcome out = test::RunIn(home, {"sync", dir});
    // Success is required here, including for runs that report conflicts, a full data set or
    // unreadable cards. A test that expects failure calls RunIn itself.
    EXPECT_EQ(out.status, 0) << test::MessagesOf(out);
    return out;
  }
  std::string List() { return test::RunIn(home, {"list", "--fields", "FirstName,LastName,Street"}).output; }
  // Goes from the name ("Last, First") to the key entry, from there to the record number, and from
  // that to the extras. Call it before deleting a contact, because afterwards there is no entry to
  // find.
  std::string UidOf(const std::string& name) {
    DataSet ds;
    test::OpenDefault(ds, home);
    const int r = RecordNumberOf(ds.keys, test::EntryNamed(ds.keys, name));
    ExtrasFile f = LoadExtras(home / "VELLAMOR.DAT.extras");
    return ExtrasOfRecord(f, r) != nullptr ? ExtrasOfRecord(f, r)->uid : std::string();
  }
  // The name the sync gives to cards it writes itself. A card that came from elsewhere keeps its
  // own file name, so this does not find it.
  std::string CardFile(const std::string& uid) { return dir + uid + ".vcf"; }
  void Add(const std::string& last, const std::string& first, const std::string& street = "") {
    DataSet ds;
    test::OpenDefault(ds, home);
    int slot = 0, record = 0;
    ASSERT_TRUE(ReserveNew(ds, slot, record));
    test::FillContact(ds.record, last, first);
    SetField(ds.record, Field::Street, street);
    ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
  }
  void SetStreet(const std::string& name, const std::string& street) {
    DataSet ds;
    test::OpenDefault(ds, home);
    const int slot = test::EntryNamed(ds.keys, name), record = RecordNumberOf(ds.keys, slot);
    // The record is read whole first, so storing it again changes the street and keeps the other
    // fields.
    ASSERT_TRUE(ReadRecord(ds, record));
    SetField(ds.record, Field::Street, street);
    ASSERT_EQ(StoreContact(ds, slot, record), StoreOutcome::Stored);
  }
  void Delete(const std::string& name) {
    DataSet ds;
    test::OpenDefault(ds, home);
    ASSERT_TRUE(DeleteContact(ds, test::EntryNamed(ds.keys, name)));
  }
  // A card file as khard or vdirsyncer would leave it.
  void WriteCard(const std::string& file, const std::string& uid, const std::string& n, const std::string& extra = "") {
    // FN is a fixed "x", so a test that later finds the right name in the list shows it was taken
    // from N. Lines in extra must bring their own CRLF, as END:VCARD follows directly.
    test::WriteBytes(dir + file, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + n + "\r\nFN:x\r\n" + extra +
                                     "END:VCARD\r\n");
  }
};

// Every file of both folders with its inode and time: a file replaced, even
// with the same bytes, shows.
std::map<std::string, std::pair<ino_t, long>> FilesOf(const TempDir& home, const std::string& dir) {
  std::map<std::string, std::pair<ino_t, long>> files;
  // The card folder lies inside home, but the iterator does not descend into subfolders, so both
  // are listed.
  for (const std::string& base : {home.path, dir})
    for (const auto& e : std::filesystem::directory_iterator(base)) {
      struct stat st {};
      ::stat(e.path().c_str(), &st);
      // Regular files only: the card folder is itself an entry of home and is left out. The time
      // is in nanoseconds, so a rewrite within the same second still shows.
      if (S_ISREG(st.st_mode)) files[e.path().string()] = {st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1000000000L};
    }
  return files;
}

TEST_F(SyncFixture, TheProgramsChangesReachTheFolderAndASecondRunWritesNothing) {
  Add("Adams", "Ann", "1 Main St");
  Add("Baker", "Bob");
  Add("Clark", "Cy");
  Sync();
  // Bob's UID is fetched now because he is deleted further down, and his card's file name could
  // not be worked out after that.
  const std::string ann = UidOf("Adams, Ann"), bob = UidOf("Baker, Bob"), cy = UidOf("Clark, Cy");
  EXPECT_NE(test::ReadBytes(CardFile(ann)).find("ADR:;;1 Main St;;;;"), std::string::npos);
  EXPECT_EQ(test::ModeOf(CardFile(ann)), 0600u);
  const auto before = FilesOf(home, dir);
  Sync();
  EXPECT_EQ(FilesOf(home, dir), before) << "a sync with nothing changed writes nothing";

  SetStreet("Adams, Ann", "2 High St");
  Delete("Baker, Bob");
  Add("Dunn", "Di");
  convert::Outcome out = Sync();
  EXPECT_NE(test::ReadBytes(CardFile(ann)).find("ADR:;;2 High St;;;;"), std::string::npos);
  EXPECT_FALSE(test::Exists(CardFile(bob)));
  EXPECT_TRUE(test::Exists(CardFile(UidOf("Dunn, Di"))));
  EXPECT_TRUE(test::Exists(CardFile(cy)));
  // The two cards written are Ann's changed one and Di's new one, and the one removed is Bob's.
  // Cy's is not counted, and the zeros show that the folder's side brought nothing back.
  EXPECT_EQ(out.messages.back(), "sync of VELLAMOR.DAT with " + dir +
                                     ": 0 added, 0 changed, 0 deleted here; 2 cards written, 1 removed there; 0 conflicts");
}

TEST_F(SyncFixture, TheFoldersChangesReachTheDataSet) {
  Add("Adams", "Ann");
  Add("Baker", "Bob");
  Sync();
  const std::string ann = UidOf("Adams, Ann"), bob = UidOf("Baker, Bob");
  // File name and UID differ on purpose: the contact must take its identity from the UID line,
  // which UidOf checks below.
  WriteCard("added-elsewhere.vcf", "phone-1234", "Evans;Eve;;;", "EMAIL:eve@example.org\r\n");
  std::string annCard = test::ReadBytes(CardFile(ann));
  // Replaces the 9 characters of END:VCARD with an address line and END:VCARD again; the line
  // break after it stays in place.
  annCard.replace(annCard.find("END:VCARD"), 9, "ADR;TYPE=HOME:;;9 New Rd;Town;;;\r\nEND:VCARD");
  test::WriteBytes(CardFile(ann), annCard);
  std::remove(CardFile(bob).c_str());
  convert::Outcome out = Sync();
  EXPECT_EQ(List(), "Ann\tAdams\t9 New Rd\nEve\tEvans\t\n");
  EXPECT_EQ(UidOf("Evans, Eve"), "phone-1234");
  // Eve is the one added, Ann the one changed and Bob the one deleted. No card is written, since
  // the folder already holds the newer state.
  EXPECT_EQ(out.messages.back(), "sync of VELLAMOR.DAT with " + dir +
                                     ": 1 added, 1 changed, 1 deleted here; 0 cards written, 0 removed there; 0 conflicts");
  const auto before = FilesOf(home, dir);
  Sync();
  EXPECT_EQ(FilesOf(home, dir), before) << "what came from the folder is not written back";
  // The folder's card keeps what the record cannot hold: exported, it is there.
  EXPECT_NE(test::RunIn(home, {"export", "--format", "vcard"}).output.find("EMAIL:eve@example.org"),
            std::string::npos);
}

TEST_F(SyncFixture, AContactChangedOnBothSidesKeepsTheDataSetsFieldsAndGainsTheCardsDetails) {
  Add("Adams", "Ann", "1 Main St");
  Sync();
  const std::string ann = UidOf("Adams, Ann");
  SetStreet("Adams, Ann", "2 High St");
  // Ann's card now disagrees with the record on the street and also carries an e-mail address, for
  // which the record has no field. The first is a conflict to decide; the second can be kept from
  // the card.
  WriteCard(ann + ".vcf", ann, "Adams;Ann;;;", "ADR:;;3 Other St;;;;\r\nEMAIL:ann@example.org\r\n");
  convert::Outcome out = Sync();
  EXPECT_TRUE(test::AnyMessageHas(out, "Ann Adams (" + ann + "): changed here and in " + dir + " since the last sync"))
      << test::MessagesOf(out);
  EXPECT_TRUE(out.messages.back().ends_with("1 conflict")) << out.messages.back();
  EXPECT_EQ(List(), "Ann\tAdams\t2 High St\n");
  // The merged contact goes back to the folder: the record's street replaces the card's, and the
  // e-mail line survives. The run after it must then find both sides equal and write nothing.
  const std::string card = test::ReadBytes(CardFile(ann));
  EXPECT_NE(card.find("2 High St"), std::string::npos) << card;
  EXPECT_EQ(card.find("3 Other St"), std::string::npos) << card;
  EXPECT_NE(card.find("EMAIL:ann@example.org"), std::string::npos) << card;
  const auto before = FilesOf(home, dir);
  Sync();
  EXPECT_EQ(FilesOf(home, dir), before);
}

TEST_F(SyncFixture, ADeletionNeverRemovesWhatTheOtherSideChanged) {
  Add("Adams", "Ann");
  Add("Baker", "Bob");
  Sync();
  const std::string ann = UidOf("Adams, Ann"), bob = UidOf("Baker, Bob");
  // Ann deleted in the folder but changed here; Bob deleted here but changed there.
  std::remove(CardFile(ann).c_str());
  SetStreet("Adams, Ann", "1 Kept Rd");
  // The mirror image of Ann's case: the contact is gone here, while its card is rewritten with a
  // new street.
  Delete("Baker, Bob");
  WriteCard(bob + ".vcf", bob, "Baker;Bob;;;", "ADR:;;5 Back Rd;;;;\r\n");
  convert::Outcome out = Sync();
  EXPECT_TRUE(test::AnyMessageHas(out, "deleted in " + dir + " but changed here since the last sync: kept"))
      << test::MessagesOf(out);
  EXPECT_TRUE(test::AnyMessageHas(out, "deleted here but changed in the folder since the last sync: added again"));
  EXPECT_EQ(List(), "Ann\tAdams\t1 Kept Rd\nBob\tBaker\t5 Back Rd\n");
  // The contact added again keeps its old UID, so it is still tied to the same card file and does
  // not become a second contact.
  EXPECT_EQ(UidOf("Baker, Bob"), bob);
  EXPECT_TRUE(test::Exists(CardFile(ann)));
  EXPECT_TRUE(test::Exists(CardFile(bob)));
}

TEST_F(SyncFixture, CardsBeyondTheDataSetsRoomAreReportedAndLeftUntouched) {
  std::string cards;
  // Person000 to Person798 fill the data set exactly. The cards go in through one import, since a
  // sync or an open for each of them would be slow.
  for (int i = 0; i < 799; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "%03d", i);
    cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person" + std::string(n) + ";A;;;\r\nEND:VCARD\r\n";
  }
  home.Write("all.vcf", cards);
  ASSERT_EQ(test::RunIn(home, {"import", home / "all.vcf"}).status, 0);
  Sync();
  // The 800th contact. Sync still expects status 0, so a full data set is a message and not a
  // failure of the run.
  WriteCard("one-more.vcf", "one-more", "Extra;Ed;;;");
  const std::string bytes = test::ReadBytes(dir + "one-more.vcf");
  convert::Outcome out = Sync();
  EXPECT_TRUE(test::AnyMessageHas(out, dir + "one-more.vcf: no room (a data set holds at most 799 contacts): left in"))
      << test::MessagesOf(out);
  EXPECT_EQ(test::ReadBytes(dir + "one-more.vcf"), bytes);
  // Room made (not in record 2, which is never given again): the next sync
  // takes it in.
  Delete("Person500, A");
  // The card turned away earlier must still count as new. Had the earlier run recorded it as
  // synced, its absence from the data set would now look like a deletion.
  Sync();
  EXPECT_NE(List().find("Ed\tExtra"), std::string::npos);
}

// The program has a form open (a new contact reserved, another one being
// changed) while a sync brings contacts in: saving the form loses nothing.
TEST_F(SyncFixture, TheProgramHoldingAFormOpenLosesNothing) {
  Add("Adams", "Ann");
  Sync();
  // Stays open across the sync below, with the key list it read beforehand, just as a running
  // program would.
  DataSet program;
  test::OpenDefault(program, home);
  int slot = 0, record = 0;
  // Takes a place and a record before the sync runs but stores nothing yet. The two cards brought
  // in meanwhile must not be given that record.
  ASSERT_TRUE(ReserveNew(program, slot, record));
  WriteCard("from-phone.vcf", "from-phone", "Phone;Pat;;;");
  WriteCard("from-phone-2.vcf", "from-phone-2", "Phone;Quinn;;;");
  Sync();
  test::FillContact(program.record, "Typed", "Tom");
  // Saves with the slot and record reserved before the sync, although the files have gained two
  // contacts since then.
  ASSERT_EQ(StoreContact(program, slot, record), StoreOutcome::Stored);
  // Looked up only after the store, because adding contacts can move entries in the name order.
  const int ann = test::EntryNamed(program.keys, "Adams, Ann");
  ASSERT_TRUE(ReadRecord(program, RecordNumberOf(program.keys, ann)));
  SetField(program.record, Field::Street, "7 Form St");
  ASSERT_EQ(StoreContact(program, ann, RecordNumberOf(program.keys, ann)), StoreOutcome::Stored);
  CloseDataSet(program);
  // Both contacts from the folder, the new one from the form and the changed street are there
  // together; a save from the old key list would have dropped Pat and Quinn.
  EXPECT_EQ(List(), "Ann\tAdams\t7 Form St\nPat\tPhone\t\nQuinn\tPhone\t\nTom\tTyped\t\n");
  Sync();
  EXPECT_NE(test::ReadBytes(CardFile(UidOf("Adams, Ann"))).find("7 Form St"), std::string::npos);
  EXPECT_TRUE(test::Exists(CardFile(UidOf("Typed, Tom"))));
}

TEST_F(SyncFixture, ADamagedStateOrAnUnreadableCardChangesNothing) {
  Add("Adams", "Ann");
  Sync();
  // A card file that is not one card is reported and left alone, and does
  // not count as a deletion.
  test::WriteBytes(dir + "broken.vcf", "BEGIN:VCARD\r\nN:x\r\n");
  const std::string ann = UidOf("Adams, Ann");
  std::string twice = test::ReadBytes(CardFile(ann));
  // Two copies of a sound card in one file: each could be read, but the file no longer stands for
  // one contact. Ann must stay in the list although her card is not usable.
  test::WriteBytes(CardFile(ann), twice + twice);
  convert::Outcome out = Sync();
  EXPECT_TRUE(test::AnyMessageHas(out, "broken.vcf: line 1: the card begun here has no END:VCARD: left alone"))
      << test::MessagesOf(out);
  EXPECT_TRUE(test::AnyMessageHas(out, ann + ".vcf: holds 2 cards, not one: left alone"));
  EXPECT_EQ(List(), "Ann\tAdams\t\n");
  // Puts her card right again, so that the damaged state is what the next run fails on.
  test::WriteBytes(CardFile(ann), twice);

  std::string state;
  // The state file's name continues after this prefix, so it is found by searching the folder.
  for (const std::string& name : home.Names())
    if (name.starts_with("VELLAMOR.DAT.sync-")) state = home / name;
  ASSERT_FALSE(state.empty());
  test::WriteBytes(state, "VELLAMOR-SYNC 1\ncard broken\n");
  // With a sound state this would delete Ann from the data set. Without one the sync cannot tell a
  // deleted card from one it never wrote, so it must stop before touching either side.
  std::remove(CardFile(ann).c_str());
  const auto before = FilesOf(home, dir);
  convert::Outcome bad = test::RunIn(home, {"sync", dir});
  EXPECT_EQ(bad.status, convert::kStatusError);
  EXPECT_TRUE(test::AnyMessageHas(bad, "damaged sync state, line 2")) << test::MessagesOf(bad);
  // Covers the state file as well: the damaged one is neither repaired nor replaced.
  EXPECT_EQ(FilesOf(home, dir), before);
}

}  // namespace
}  // namespace vel
