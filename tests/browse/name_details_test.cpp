/*
 * Drives the name details form with scripted keys and clicks, then checks the screen, the key
 * list, the record buffer and the files on disk. Input is queued first with K, T and Names,
 * because the form reads it as soon as it starts. A session that ends by itself goes through Run;
 * a look at a half-finished edit goes through RunToCheckpoint, after which the current screen and
 * buffer are read. In an empty data set the first contact gets entry 2 and record 2, so these
 * numbers recur throughout.
 */
#include "browse/name_details.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/name_details_fixture.h"
#include "support/test_keys.h"
#include "ui/screen_toolkit.h"

namespace vel {
namespace {

using test::kDown;
using test::kEnter;
using test::kEsc;
using test::kF10;
using test::kUp;

// Rows of the form with the list's usual geometry (window rows 7 to 20).
constexpr int kFirstNameRow = 9, kLastNameRow = 10, kCityRow = 13, kZipRow = 14, kPhoneRow = 15,
              kNotes2Row = 18;

// Adds short, chainable script calls to the data set fixture. K, T and Names only queue input;
// nothing is handled until Run or RunToCheckpoint starts the form.
struct FormFixture : test::DataSetFixture {
  explicit FormFixture(int mouseButtons = 3) : DataSetFixture(mouseButtons) {}

  FormFixture& K(Key k, int times = 1) {
    for (int i = 0; i < times; ++i) io().Type(k);
    return *this;
  }
  FormFixture& T(const std::string& text) {
    io().Type(text);
    return *this;
  }
  // First name Ann and last name Adams, each confirmed; the form is then on Street.
  FormFixture& Names() { return T("Ann").K(kEnter, 2).T("Adams").K(kEnter); }

  // Besides running the form this checks that the whole script was used. Events left over mean
  // that the form ended earlier than the test assumes, which the later checks might not reveal.
  void Run(EditMode mode, int index = 0) {
    NameDetails(BrowseOf(app()), mode, index);
    EXPECT_TRUE(io().ScriptDone()) << io().ScriptLeft() << " events left";
  }
  // Runs the form until it waits for input with the script used up: a
  // checkpoint in the middle of an edit. False when the form ended first.
  bool RunToCheckpoint(EditMode mode, int index = 0) {
    // The scripted backend throws when the form asks for input and none is left. The exception
    // serves as the signal that the form is still open, so callers assert the result before they
    // look at the screen.
    try {
      NameDetails(BrowseOf(app()), mode, index);
    } catch (const ScriptExhausted&) {
      return true;
    }
    return false;
  }
  // Now and AttrNow read the working screen, while the inherited Shown and ShownAttr read the
  // screen as last presented. After a checkpoint the working screen holds the form in the middle
  // of its edit.
  std::string Now(int row, int from, int to) const { return a.Text(row, from, to); }
  uint8_t AttrNow(int row, int column) const { return a.io.screen.AttrAt(row, column); }
  // Reads the record in memory, which already holds confirmed values that F10 has not yet written
  // to disk.
  std::string Buffer(Field f) const { return std::string(GetField(a.app.data.record, f)); }
  void ExpectCursorAt(int row, int column) const {
    EXPECT_EQ(a.io.screen.cursorRow, row);
    EXPECT_EQ(a.io.screen.cursorColumn, column);
  }
};

// Fills with blanks or cuts to exactly n characters: n blanks are appended first, so the cut never
// runs short. Pad("IL", 2) is "IL" and Pad("", 9) is nine blanks.
std::string Pad(const std::string& s, int n) { return (s + std::string(n, ' ')).substr(0, n); }

// F10 is pressed right after the last name, so the fields with defaults are never visited. Their
// values must reach the record all the same.
TEST(NameDetailsAdd, DefaultsOfANewContact) {
  struct Case {
    const char* what;
    std::string city, state, zip, area;
    std::string storedCity, storedState, storedZip, storedPhone;
  };
  const std::vector<Case> cases = {
      {"all four defaults", "Springfield", "IL", "62701", "217", "Springfield", "IL", "62701", "217"},
      {"no defaults", "", "", "", "", "", "", "", ""},
      {"a blank default city leaves the city blank", "   ", "IL", "", "", "", "IL", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFixture f;
    f.SetDefault(ConfigField::DefaultCity, c.city);
    f.SetDefault(ConfigField::DefaultState, c.state);
    f.SetDefault(ConfigField::DefaultZip, c.zip);
    f.SetDefault(ConfigField::DefaultAreaCode, c.area);
    f.Names().K(kF10).Run(EditMode::Add);
    const std::string entry(f.keys().Entry(2));
    // The key entry is the name in 20 places, the first number in 10 and the record number
    // right-aligned in 3. With area code 217 alone, the number is "217" and seven blanks.
    EXPECT_EQ(entry, Pad("Adams, Ann", 20) + Pad(c.storedPhone, 10) + "  2");
    EXPECT_EQ(f.FieldOnDisk(2, Field::City), Pad(c.storedCity, 40));
    EXPECT_EQ(f.FieldOnDisk(2, Field::State), Pad(c.storedState, 2));
    EXPECT_EQ(f.FieldOnDisk(2, Field::Zip), Pad(c.storedZip, 9));
    EXPECT_EQ(f.FieldOnDisk(2, Field::Phone1), Pad(c.storedPhone, 10));
    // The default area code goes into both telephone fields, though only the first one is part of
    // the key entry.
    EXPECT_EQ(f.FieldOnDisk(2, Field::Phone2), Pad(c.storedPhone, 10));
    EXPECT_EQ(f.FieldOnDisk(2, Field::Street), Pad("", 40));
    // The first contact is written as record 2, so the file is two records long even with a single
    // contact.
    EXPECT_EQ(f.DataFile().size(), 2u * kRecordBytes);
  }
}

TEST(NameDetailsAdd, OpensWithLabelsOnlyAndShowsADefaultWhenItsFieldIsReached) {
  FormFixture f;
  f.SetDefault(ConfigField::DefaultCity, "Springfield");
  f.SetDefault(ConfigField::DefaultAreaCode, "217");
  ASSERT_TRUE(f.RunToCheckpoint(EditMode::Add));
  EXPECT_EQ(f.Now(kCityRow, 12, 40), Pad("City:", 29)) << "labels only";
  EXPECT_EQ(f.Now(kPhoneRow, 12, 36), Pad("Phone #1", 25));
  EXPECT_EQ(f.Now(kFirstNameRow, 24, 43), std::string(20, '_')) << "the editor on the first name";
  f.ExpectCursorAt(kFirstNameRow, 24);

  FormFixture g;
  g.SetDefault(ConfigField::DefaultCity, "Springfield");
  // Names leaves the form on Street. Two more Enters pass Street and Suite/PO#, and the editor
  // opens on City, where the default first becomes visible.
  g.Names().K(kEnter, 2);  // Street and Suite/PO#
  ASSERT_TRUE(g.RunToCheckpoint(EditMode::Add));
  EXPECT_EQ(g.Now(kCityRow, 24, 40), "Springfield______");
  // A value at rest has foreground 1 on background 7; here the two are swapped.
  EXPECT_EQ(g.AttrNow(kCityRow, 24), AttributeOf(7, 1)) << "reversed until the first key";
  EXPECT_EQ(g.AttrNow(kCityRow, 12), AttributeOf(16, 7)) << "the label blinks while its field is edited";
  EXPECT_EQ(g.AttrNow(kFirstNameRow, 12), AttributeOf(8, 7));
}

TEST(NameDetailsAdd, DefaultsFromAShortConfigurationFileStoreNoZeroBytes) {
  FormFixture f;
  // A configuration file of 10 bytes: the rest of the record reads as 0x00.
  f.app().config.record.bytes.fill('\0');
  SetField(f.app().config.record, ConfigField::DefaultCity, "Springfiel");
  // The fill above also cleared the telephone switch, so it has to be set again for the U.S. form.
  f.SetSwitch(cfg::kPhoneFormat, 'Y');
  f.Names().K(kF10).Run(EditMode::Add);
  // The check for zero bytes stops at kReservedOffset; what follows in the record is not covered
  // by it.
  const std::string record = f.RecordOnDisk(2).substr(0, kReservedOffset);
  EXPECT_EQ(record.find('\0'), std::string::npos);
  EXPECT_EQ(f.FieldOnDisk(2, Field::City), Pad("Springfiel", 40));
  EXPECT_EQ(f.FieldOnDisk(2, Field::Phone1), Pad("", 10));
}

// Enter is what moves a typed value into the record. "Adams" is still in the editor when F10
// comes, so it is dropped, and the name part is "Ann" without a comma.
TEST(NameDetailsAdd, OnlyConfirmedValuesAreStored) {
  FormFixture f;
  f.T("Ann").K(kEnter, 2).T("Adams").K(kF10).Run(EditMode::Add);
  EXPECT_EQ(f.NamePart(2), Pad("Ann", 20)) << "the last name was not confirmed";
  EXPECT_EQ(f.FieldOnDisk(2, Field::LastName), Pad("", 40));
  EXPECT_EQ(f.FieldOnDisk(2, Field::FirstName), Pad("Ann", 20));
}

// Three Enters pass the fields before Street with both names empty. A confirmed street alone does
// not make a contact: the entry stays free and the data file stays empty.
TEST(NameDetailsAdd, BothNamesEmptyStoresNothing) {
  FormFixture f;
  f.K(kEnter, 3).T("Main Street").K(kEnter).K(kF10).Run(EditMode::Add);
  EXPECT_TRUE(EntryIsFree(f.keys(), 2));
  EXPECT_EQ(f.DataFile().size(), 0u);
}

// The message has two stages: 3 seconds that no key can shorten, then up to 5 more that a key
// ends. A key at 1000 ms is still waiting when the second stage begins and ends it at once, at
// 3000. A key at 5000 ends it there, and without one it lasts until 8000.
TEST(NameDetailsAdd, FullListShowsTheCapacityMessage) {
  struct Case {
    const char* what;
    int64_t keyAtMs;  // < 0: no key
    int64_t endsAtMs;
  };
  const std::vector<Case> cases = {
      {"no key: 3 seconds and 5 more", -1, 8000},
      {"a key in the first 3 seconds does not cut them short", 1000, 3000},
      {"a key after them ends the message", 5000, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFixture f;
    for (int i = 2; i <= kMaxNames; ++i) {  // 799 contacts
      char name[24];
      std::snprintf(name, sizeof name, "Contact %04d", i);
      // The entries are put into the key list in memory only. Both files are still empty, which
      // lets the checks below show that the form wrote nothing.
      PutKeyEntry(f.keys(), i, name, "", i);
    }
    const KeyList keys = f.keys();
    const TextScreen screen = f.a.screen();
    // The expected end times are absolute, so the scripted clock must start at zero.
    ASSERT_EQ(f.io().NowMs(), 0);
    if (c.keyAtMs >= 0) f.io().Type(Key::Char('x'), c.keyAtMs);
    f.Run(EditMode::Add);
    EXPECT_EQ(f.io().NowMs(), c.endsAtMs);
    EXPECT_EQ(f.Shown(10, 24, 55), "MAXIMUM NUMBER OF NAMES REACHED.");
    EXPECT_EQ(f.Shown(11, 20, 66), "You Must Delete Names Before Adding New Records");
    EXPECT_EQ(f.Bells(), 2);
    EXPECT_EQ(f.keys().block, keys.block);
    EXPECT_EQ(f.a.screen().bytes, screen.bytes) << "the list is visible again as it was";
    EXPECT_EQ(f.KeyFile(), "") << "nothing written";
    EXPECT_EQ(f.DataFile(), "");
    if (c.keyAtMs >= 0) {
      // The key ends the message without being consumed, so the next reader, here the test, still
      // gets it.
      EXPECT_TRUE(f.io().ReadKey().Is('x')) << "the key stays for the list";
    }
  }
}

// The fields form a ring: Up from the first leads to the last, and Enter on the last leads to the
// first. The second half stores a contact to prove it, since Names types its text into whatever
// field has the editor.
TEST(NameDetailsWalk, UpFromTheFirstFieldAndEnterFromTheLast) {
  FormFixture f;
  f.K(kUp);
  ASSERT_TRUE(f.RunToCheckpoint(EditMode::Add));
  f.ExpectCursorAt(kNotes2Row, 20);
  EXPECT_EQ(f.AttrNow(kNotes2Row, 12), AttributeOf(16, 7));

  FormFixture g;
  g.K(kUp).T("second line").K(kEnter).Names().K(kF10).Run(EditMode::Add);
  EXPECT_EQ(g.FieldOnDisk(2, Field::Notes2), Pad("second line", 40));
  EXPECT_EQ(g.NamePart(2), Pad("Adams, Ann", 20)) << "Enter on the last field went back to the first";
}

TEST(NameDetailsWalk, UpAndDownDropWhatWasTyped) {
  FormFixture f;
  // Down leaves Street without storing "Elm Street", two Ups lead back to the last name, and the
  // Down after "Smith" drops that as well. The record keeps the blank street and the confirmed
  // "Adams".
  f.Names().T("Elm Street").K(kDown).K(kUp).K(kUp).T("Smith").K(kDown).K(kF10).Run(EditMode::Add);
  EXPECT_EQ(f.FieldOnDisk(2, Field::Street), Pad("", 40));
  EXPECT_EQ(f.FieldOnDisk(2, Field::LastName), Pad("Adams", 40));
}

TEST(NameDetailsWalk, ValueColumnsOfTheFields) {
  // The cursor stands where each field's value starts.
  const int columns[] = {24, 56, 24, 24, 24, 24, 20, 38, 23, 49, 20, 20};
  // Both arrays are indexed by field in the order Down visits them; field n is reached with n - 1
  // presses. A new fixture for each n keeps the walks independent.
  const int rows[] = {9, 9, 10, 11, 12, 13, 14, 14, 15, 15, 17, 18};
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    FormFixture f(0);
    f.K(kDown, n - 1);
    ASSERT_TRUE(f.RunToCheckpoint(EditMode::Add));
    // The telephone editor's cursor starts one place in, after the "(".
    f.ExpectCursorAt(rows[n - 1], columns[n - 1]);
  }
}

// A postal code is accepted with five or nine digits and stored without the hyphen, which may be
// typed or left out. "62701-" counts as five digits. Other lengths, such as 4 or 7, beep, leave
// the record blank and keep the editor on the field.
TEST(NameDetailsZip, StoredByItsLength) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shownAfter;  // columns 38 to 47 once confirmed
    int beeps;
    bool movesOn;
  };
  const std::vector<Case> cases = {
      {"62701-1234", "627011234", "62701-1234", 0, true},
      {"627011234", "627011234", "62701-1234", 0, true},
      {"62701", "62701", "62701     ", 0, true},
      {"62701-", "62701", "62701-    ", 0, true},
      {"6270", "", "6270______", 1, false},
      {"6270123", "", "6270123___", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FormFixture f;
    // Four Enters pass Street, Suite/PO#, City and State and put the editor on the postal code.
    f.Names().K(kEnter, 4).T(c.typed).K(kEnter);
    ASSERT_TRUE(f.RunToCheckpoint(EditMode::Add));
    EXPECT_EQ(f.Buffer(Field::Zip), Pad(c.stored, 9));
    EXPECT_EQ(f.Bells(), c.beeps);
    if (c.movesOn) {
      EXPECT_EQ(f.Now(kZipRow, 38, 47), c.shownAfter);
      EXPECT_EQ(f.AttrNow(kZipRow, 38), AttributeOf(1, 7));
      f.ExpectCursorAt(kPhoneRow, 23);
    } else {
      // the postal code must be typed again: the editor is back on it, empty
      EXPECT_EQ(f.Now(kZipRow, 38, 47), "     -____");
      f.ExpectCursorAt(kZipRow, 38);
    }
  }
}

TEST(NameDetailsZip, RefusedCodeIsTypedAgainInTheSameField) {
  FormFixture f;
  // Up from Phone #1: the telephone editor knows no F10.
  f.Names().K(kEnter, 4).T("6270").K(kEnter).T("12345").K(kEnter).K(kUp).K(kF10).Run(EditMode::Add);
  EXPECT_EQ(f.FieldOnDisk(2, Field::Zip), Pad("12345", 9));
  // Phone #1 was entered and left with Up, and that must not store anything in it.
  EXPECT_EQ(f.FieldOnDisk(2, Field::Phone1), Pad("", 10));
}

TEST(NameDetailsPhone, StoredFormByPhoneFormat) {
  struct Case {
    const char* what;
    char format;
    std::vector<Key> keys;  // on Phone #1
    const char* stored;
  };
  // The loop variable is unsigned so that a character above 127 would not turn into a negative key
  // code.
  const auto typed = [](const std::string& s) {
    std::vector<Key> ks;
    for (unsigned char ch : s) ks.push_back(Key::Char(ch));
    return ks;
  };
  // Enter on the empty area code moves on to the seven digits. The stored number then begins with
  // three blanks, which keeps it at ten characters.
  std::vector<Key> seven = {kEnter};  // the area code skipped
  for (Key k : typed("5551234")) seven.push_back(k);
  seven.push_back(kEnter);
  std::vector<Key> ten = typed("2175551234");
  ten.push_back(kEnter);
  // Brackets, blank and hyphen count as characters here: "(030) 1-23" fills the ten places exactly
  // and is stored unchanged.
  std::vector<Key> european = typed("(030) 1-23");
  european.push_back(kEnter);
  const std::vector<Case> cases = {
      {"seven digits, U.S.", 'Y', seven, "   5551234"},
      {"ten digits, U.S.", 'Y', ten, "2175551234"},
      {"a European number is stored as typed", 'N', european, "(030) 1-23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFixture f;
    f.SetSwitch(cfg::kPhoneFormat, c.format);
    // Five Enters lead from Street to Phone #1. The empty postal code on the way is accepted
    // without complaint.
    f.Names().K(kEnter, 5);
    for (Key k : c.keys) f.K(k);
    f.K(kDown).K(kF10).Run(EditMode::Add);  // from Notes: the telephone editor knows no F10
    EXPECT_EQ(f.FieldOnDisk(2, Field::Phone1), c.stored);
    // The first number is held twice, in the record and in the key entry, and a save must bring
    // both up to date.
    EXPECT_EQ(std::string(f.keys().Phone(2)), c.stored);
  }
}

TEST(NameDetailsChange, ShowsTheStoredValues) {
  FormFixture f;
  f.Names().K(kEnter, 4).T("62701-1234").K(kEnter).K(kEnter).T("5551234").K(kEnter).K(kDown).K(kF10).Run(EditMode::Add);
  ASSERT_EQ(f.FieldOnDisk(2, Field::Phone1), "   5551234");
  // The same fixture is opened again with its script used up, so the form stops at its first
  // field. Unlike a new contact, an existing one shows its values at once, before the fields are
  // visited.
  ASSERT_TRUE(f.RunToCheckpoint(EditMode::Change, 2));
  EXPECT_EQ(f.Now(kLastNameRow, 12, 30), "Last Name:  Adams  ");
  EXPECT_EQ(f.Now(kZipRow, 27, 47), "Zip Code:  62701-1234");
  EXPECT_EQ(f.Now(kPhoneRow, 12, 35), "Phone #1  (   ) 555-1234") << "seven digits: empty brackets";
  EXPECT_EQ(f.Now(kPhoneRow, 38, 61), "Phone #2  (   )    -    ");
  EXPECT_EQ(f.AttrNow(kLastNameRow, 24), AttributeOf(1, 7));
  EXPECT_EQ(f.AttrNow(kLastNameRow, 12), AttributeOf(8, 7));

  FormFixture g;
  g.SetSwitch(cfg::kPhoneFormat, 'N');
  // This contact goes in through the store and not through the form, so the number is exactly the
  // given text and only its display is tested.
  g.AddContact("Eva", "Berg", "030 12345");
  ASSERT_TRUE(g.RunToCheckpoint(EditMode::Change, 2));
  EXPECT_EQ(g.Now(kPhoneRow, 12, 35), "Phone #1  030 12345     ") << "European: as stored";
}

TEST(NameDetailsChange, UpAndDownShowTheStoredNumberAgain) {
  struct Case {
    char format;
    const char* shown;  // columns 22 to 36 of the Phone #1 row
  };
  for (Case c : {Case{'Y', "(217) 555-0101 "}, Case{'N', "2175550101     "}}) {
    SCOPED_TRACE(c.format);
    FormFixture f;
    f.SetSwitch(cfg::kPhoneFormat, c.format);
    f.AddContact("Ann", "Adams", "2175550101");
    // Eight Downs reach Phone #1, the ninth field. The Down after "999" drops the typed digits,
    // and the field must be drawn again from the record in the current telephone form.
    f.K(kDown, 8).T("999").K(kDown);  // through Phone #1 with something typed
    ASSERT_TRUE(f.RunToCheckpoint(EditMode::Change, 2));
    EXPECT_EQ(f.Now(kPhoneRow, 22, 36), c.shown);
    EXPECT_EQ(f.Buffer(Field::Phone1), "2175550101");
  }
}

TEST(NameDetailsChange, ChangeThatResorts) {
  FormFixture f;
  f.AddContact("Ann", "Adams", "2175550101");
  f.AddContact("Max", "Miller");
  f.AddContact("Nia", "Nolan");
  // Two Enters keep the first name and reach the last name. Adams, Ann becomes Zeta, Ann and moves
  // from entry 2 to entry 4, while the other two move up by one.
  f.K(kEnter, 2).T("Zeta").K(kEnter).K(kF10).Run(EditMode::Change, 2);
  EXPECT_EQ(f.NamePart(2), Pad("Miller, Max", 20));
  EXPECT_EQ(f.NamePart(3), Pad("Nolan, Nia", 20));
  EXPECT_EQ(std::string(f.keys().Entry(4)), Pad("Zeta, Ann", 20) + "2175550101" + "  2")
      << "the contact keeps its record number";
  // Sorting moves key entries, not records: the contact is still record 2 on disk, and its number
  // is untouched.
  EXPECT_EQ(f.FieldOnDisk(2, Field::LastName), Pad("Zeta", 40));
  EXPECT_EQ(f.FieldOnDisk(2, Field::Phone1), "2175550101");
}

TEST(NameDetailsChange, EscAfterChangesWritesNothing) {
  for (EditMode mode : {EditMode::Change, EditMode::Add}) {
    SCOPED_TRACE(mode == EditMode::Change ? "change" : "add");
    FormFixture f;
    f.AddContact("Ann", "Adams", "2175550101");
    f.AddContact("Max", "Miller");
    const std::string keyFile = f.KeyFile(), dataFile = f.DataFile();
    const KeyList keys = f.keys();
    const TextScreen screen = f.a.screen();
    // Five Enters after "Elm" lead to Phone #1, so names, street and a number are all confirmed
    // before Esc. The test therefore covers values already in the record buffer, not just text in
    // an editor.
    f.T("Bob").K(kEnter, 2).T("Young").K(kEnter).T("Elm").K(kEnter, 5).T("5550000").K(kEnter).K(kEsc);
    f.Run(mode, 3);
    EXPECT_EQ(f.KeyFile(), keyFile);
    EXPECT_EQ(f.DataFile(), dataFile);
    // The files could be unchanged while the list in memory is not, so the key block is compared
    // as well.
    EXPECT_EQ(f.keys().block, keys.block);
    EXPECT_EQ(f.a.screen().bytes, screen.bytes) << "the screen is put back";
  }
}

TEST(NameDetailsChange, RecordPastTheEndOfTheDataFileIsShownBlank) {
  FormFixture f;
  f.AddContact("Ann", "Adams");
  PutKeyEntry(f.keys(), 3, "Ghost", "", 9);  // record 9 lies past the end of the file
  f.T("Gus").K(kEnter).K(kF10).Run(EditMode::Change, 3);
  // Saving writes record 9 and lengthens the file up to it. The fields the user never touched must
  // be blanks, as they were shown, and not whatever a failed read leaves behind.
  const std::string record = f.RecordOnDisk(9).substr(0, kReservedOffset);
  EXPECT_EQ(record.find('\0'), std::string::npos) << "no 0x00 byte is stored";
  EXPECT_EQ(f.FieldOnDisk(9, Field::FirstName), Pad("Gus", 20));
  EXPECT_EQ(f.NamePart(2), Pad("Adams, Ann", 20));
  EXPECT_EQ(f.NamePart(3), Pad("Gus", 20));
  EXPECT_TRUE(EntryIsFree(f.keys(), 1)) << "nothing sorts before the blank entry 1";
}

TEST(NameDetailsChange, NoContactNoForm) {
  // With one contact in entry 2, entries 4 and 800 are free, 1 is the blank first entry, and 0 and
  // 801 lie outside the list.
  for (int index : {4, 800, 1, 0, 801}) {
    SCOPED_TRACE(index);
    FormFixture f;
    f.AddContact("Ann", "Adams");
    const TextScreen screen = f.a.screen();
    f.Run(EditMode::Change, index);  // an empty script: a form would wait and fail
    EXPECT_EQ(f.a.screen().bytes, screen.bytes);
  }
}

// Each colour is a foreground on background 7. The label of the edited field blinks with 16 in
// every look, so it is written out below and is not part of the table. The arrows on the right
// border appear only with a mouse; without one the plain frame is drawn there.
TEST(NameDetailsLook, WindowHintAndColoursInBothLooks) {
  struct Case {
    const char* what;
    int mouse;
    bool forceMono;
    int frame, accent, text, input, hot;
  };
  const std::vector<Case> cases = {
      {"colour", 3, false, 4, 4, 8, 1, 4},
      {"black and white forced on a colour adapter", 3, true, 0, 0, 15, 0, 31},
      {"monochrome adapter, no mouse", 0, false, 0, 0, 15, 0, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFixture f(c.mouse);
    f.app().ui.forceMono = c.forceMono;
    if (c.mouse == 0) f.app().ui.videoSegment = kMonoSegment;
    f.AddContact("Ann", "Adams");
    // The form waits on the first name, so the last name row shows the colours of a field at rest.
    ASSERT_TRUE(f.RunToCheckpoint(EditMode::Change, 2));
    EXPECT_EQ(f.Now(7, 10, 27), "╒ [Name Details] ═") << "no close mark";
    EXPECT_EQ(f.Now(20, 10, 51), "╘═ ↑/↓ to Move, <Esc>=Cancel══<F10>=Save ═");
    EXPECT_EQ(f.Now(8, 70, 70), c.mouse ? "↑" : "│");
    EXPECT_EQ(f.Now(19, 70, 70), c.mouse ? "↓" : "│");
    EXPECT_EQ(f.AttrNow(7, 10), AttributeOf(c.frame, 7));
    EXPECT_EQ(f.AttrNow(20, 27), AttributeOf(c.accent, 7));
    EXPECT_EQ(f.AttrNow(kLastNameRow, 12), AttributeOf(c.text, 7));
    EXPECT_EQ(f.AttrNow(kLastNameRow, 24), AttributeOf(c.input, 7));
    EXPECT_EQ(f.AttrNow(kFirstNameRow, 12), AttributeOf(16, 7));
    const Scheme& s = f.app().ui.scheme;
    EXPECT_EQ(s.back, 7);
    EXPECT_EQ(s.hot, c.hot);
  }
}

TEST(NameDetailsLook, MouseOnTheHintLineAndTheArrows) {
  using Cell = std::pair<int, int>;
  struct Case {
    const char* what;
    bool confirmLastName;
    std::vector<Cell> clicks;
    bool stored;
    const char* lastName;
  };
  // In the hint line the key names take columns 27 to 29 and 41 to 43. The angle brackets at 30,
  // 40 and 44 lie beside them and do not react, which the last case relies on.
  const Cell f10{20, 41}, esc{20, 28}, down{19, 70};
  const std::vector<Case> cases = {
      {"F10 of the hint line saves", true, {f10}, true, "Adams"},
      {"Esc of the hint line cancels", true, {esc}, false, ""},
      {"the down arrow moves on without confirming", false, {down, down, f10}, true, ""},
      {"the frame beside the key names is no key", true, {{20, 40}, {20, 44}, {20, 30}, f10}, true, "Adams"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFixture f;
    f.T("Ann").K(kEnter, 2).T("Adams");
    // Without this Enter the last name is only typed, and the click on the down arrow must drop it
    // just as the Down key does.
    if (c.confirmLastName) f.K(kEnter);
    for (auto [row, column] : c.clicks) f.io().Click(row, column);
    f.Run(EditMode::Add);
    EXPECT_EQ(!EntryIsFree(f.keys(), 2), c.stored);
    if (c.stored) {
      EXPECT_EQ(f.FieldOnDisk(2, Field::LastName), Pad(c.lastName, 40));
    }
  }
}

// The click lies inside the form, away from the hint line and the arrows. Both names are confirmed
// by then, so the free entry shows that the button cancels like Esc and does not save.
TEST(NameDetailsLook, RightButtonCancels) {
  FormFixture f;
  f.Names();
  f.io().RightClick(12, 30);
  f.Run(EditMode::Add);
  EXPECT_TRUE(EntryIsFree(f.keys(), 2));
}

}  // namespace
}  // namespace vel
