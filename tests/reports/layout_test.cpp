// The layouts one label at a time: prepared values, line counts, margins,
// the column-44 padding and the printer's 80-column lines.
#include <gtest/gtest.h>

#include "reports/report_fixture.h"
#include "reports/report_layouts.h"
#include "reports/report_walk.h"

namespace vel {
namespace {

using test::Contact;
using test::Lines;
using test::ReportFixture;

// The plain contact which the label tests vary. Its suite and second phone are empty, so the
// layouts must cope with both missing, and its zip and phone are bare digits, so the punctuation
// in the expected lines comes from preparation.
const Contact kAbbott = {"Ann", "Abbott", "Dr.", "12 Oak Street", "", "New York", "NY", "100011234",
                         "2125551234", "", "", ""};

ContactRecord RecordOf(const Contact& c) {
  ContactRecord r;
  // The position in this array is cast to Field, so the order must be that of the enum, and
  // kFieldCount must not exceed the twelve pointers listed.
  const std::string* values[] = {&c.first, &c.last,  &c.title,  &c.street, &c.suite,  &c.city,
                                 &c.state, &c.zip,   &c.phone1, &c.phone2, &c.notes1, &c.notes2};
  for (int i = 0; i < kFieldCount; ++i) SetField(r, static_cast<Field>(i), *values[i]);
  return r;
}

// Goes round the key list and PrintReport: the record is prepared and written directly, so a
// failure here lies in the preparation or the layout and not in the walk. The phone style comes
// from the us argument, not from the fixture.
std::string LabelOf(const Contact& c, char type, bool us = true) {
  ReportFixture f({});
  f.UseMemoryChannel(false);
  WriteLabel(f.app().reports.channel, PrepareColumn(RecordOf(c), us), type);
  return f.output;
}

TEST(PreparedValues, TrimCutTitleBlankPhonesAndZip) {
  Contact c = kAbbott;
  c.first = "  Ann";
  // The order of the two steps shows in the count: cutting these 47 characters to 38 first and
  // trimming afterwards would leave only 36 letters.
  c.street = "  " + std::string(45, 'S');
  // Three blanks hold the place of the area code. The US form must keep them to fill its
  // parentheses, while the European form drops them.
  c.phone2 = "   5551234";
  const PrintColumn us = PrepareColumn(RecordOf(c), true);
  EXPECT_EQ(us[Field::FirstName], "Ann");
  EXPECT_EQ(us[Field::Street], std::string(38, 'S')) << "trimmed, then cut to 38";
  EXPECT_EQ(us[Field::Title], "Dr. ") << "a title gets one blank";
  EXPECT_EQ(us[Field::Phone1], "(212) 555-1234");
  EXPECT_EQ(us[Field::Phone2], "(   ) 555-1234");
  const PrintColumn eu = PrepareColumn(RecordOf(c), false);
  EXPECT_EQ(eu[Field::Phone2], "5551234") << "European: as trimmed";
  EXPECT_EQ(PrepareColumn(RecordOf({}), true)[Field::Title], "") << "no title, no blank";
  EXPECT_EQ(ZipText("100011234"), "10001-1234");
  EXPECT_EQ(ZipText("10001"), "10001");
  // The hyphen comes after the fifth digit as soon as there is a sixth, even when the second part
  // is not complete.
  EXPECT_EQ(ZipText("100011"), "10001-1");
  // The punctuation of a formatted but blank phone does not count as content; a single digit does.
  for (auto [phone, content] : {std::pair{"", false}, {"(   ) -", false}, {" - ", false}, {"5", true}}) {
    EXPECT_EQ(PhoneHasContent(phone), content) << phone;
  }
}

TEST(LabelLayout, OneUpWithoutSuiteHasNineLines) {
  const auto lines = Lines(LabelOf(kAbbott, '1'));
  // The missing suite takes no line of its own, so the city moves up to the third line. Four
  // printed and five empty lines make nine.
  const std::vector<std::string> expected = {"Dr. Ann Abbott", "12 Oak Street", "New York", "NY  10001-1234",
                                             "", "", "", "", ""};
  EXPECT_EQ(lines, expected);
}

TEST(LabelLayout, PostcardMarginAndSeventeenEmptyLines) {
  const auto lines = Lines(LabelOf(kAbbott, 'P'));
  ASSERT_EQ(lines.size(), 21u);
  const std::string m(18, ' ');
  EXPECT_EQ(lines[0], m + "Dr. Ann Abbott");
  EXPECT_EQ(lines[3], m + "NY  10001-1234");
  // The margin belongs to the printed lines only; the empty ones have no blanks at all.
  for (size_t i = 4; i < 21; ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST(LabelLayout, RolodexPhoneLineAndFourteenLines) {
  const auto lines = Lines(LabelOf(kAbbott, 'R'));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[4], "(212) 555-1234  ") << "no second phone: telephone 1 and two blanks";
  Contact both = kAbbott;
  both.suite = "Suite 1";
  both.phone2 = "   5550000";
  // The suite moves the phone line from index 4 to 5, yet the card stays at 14 lines, so one empty
  // line fewer must follow. Otherwise each later card would start one line too low.
  const auto withSuite = Lines(LabelOf(both, 'R', false));
  ASSERT_EQ(withSuite.size(), 14u);
  EXPECT_EQ(withSuite[2], "Suite 1");
  EXPECT_EQ(withSuite[5], "2125551234  5550000");
}

TEST(TestPattern, LineCountOfOneLabelCardOrPostcard) {
  struct Case { char type; size_t lines; const char* margin; };
  // A pattern is as long as the label, card or postcard it stands for: five printed lines, then 4,
  // 9 or 16 empty ones.
  for (Case c : {Case{'1', 9, ""}, Case{'R', 14, ""}, Case{'P', 21, "                  "}}) {
    ReportFixture f({});
    f.UseMemoryChannel(false);
    PrintTestPattern(f.app().reports.channel, c.type);
    const auto lines = Lines(f.output);
    ASSERT_EQ(lines.size(), c.lines) << c.type;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i], c.margin + std::string(40, 'X'));
    EXPECT_EQ(lines[4], std::string(c.margin) + "(XXX) XXX-XXXX  (XXX) XXX-XXXX");
    EXPECT_EQ(lines.back(), "");
  }
}

// Two-across rows and Standard Report blocks over a walk of n plain contacts.
std::vector<std::string> TwoColumnWalk(char type, int contacts) {
  std::vector<Contact> list;
  // The last names run from Aname upwards, one letter for each contact, so a line found in the
  // output tells which contact it belongs to. More than 26 contacts would run past the letters.
  for (int i = 0; i < contacts; ++i)
    list.push_back({"F", std::string(1, char('A' + i)) + "name", "", "St", "", "City", "ST", "12345", "", "", "", ""});
  ReportFixture f(list);
  f.UseMemoryChannel(false);
  f.app().reports.reportType = type;
  f.app().reports.rangeMode = 'A';
  PrintReport(ReportsOf(f.app()), f.keys(), 0, 0);
  return Lines(f.output);
}

TEST(TwoColumnLayout, EveryFifthGetsOneEmptyLineFewer) {
  // Standard Report without suites: 6 printed lines and 3 empty ones (2, plus
  // 1 for the missing suite line), one fewer on every fifth contact.
  const auto s = TwoColumnWalk('S', 11);
  // Contacts 5 and 10 each lose one line: 99 - 2 = 97.
  EXPECT_EQ(s.size(), 11u * 9 - 2);
  EXPECT_EQ(s[4 * 9 + 5], " ") << "the notes line of the fifth block";
  EXPECT_EQ(s[4 * 9 + 6], " ") << "fifth block: two empty lines";
  EXPECT_EQ(s[4 * 9 + 7], " ");
  EXPECT_EQ(s[4 * 9 + 8], "  F Fname" + std::string(34, ' ') + " ") << "the sixth follows at once";
  // Two-across: 11 contacts in 6 rows of 6 lines (4 printed, 2 + 1 empty),
  // the fifth row one fewer; the last row has an empty second column.
  const auto two = TwoColumnWalk('2', 11);
  // Six rows of seven lines, less one for the fifth row, make 41. Four full rows take 28 lines and
  // the fifth takes 6, so the last row starts at index 34.
  EXPECT_EQ(two.size(), 6u * 7 - 1);
  EXPECT_EQ(two[34], "  F Kname" + std::string(34, ' ') + " ") << "odd count: a single blank for column 2";
  EXPECT_EQ(two[0], "  F Aname" + std::string(34, ' ') + "F Bname");
}

// The first name runs beyond column 44, where the second column starts. The second name therefore
// goes on a line of its own behind 43 blanks, and the row grows from seven lines to eight. The
// streets below share a line again.
TEST(TwoColumnLayout, LongFirstColumnNamePushesSecondColumn) {
  ReportFixture f({{"Christopher Michael", "Carrington-Whitfield Smythe Vandenberg", "Rev", "1 Long Road", "", "Boston",
                    "MA", "02108", "", "", "", ""},
                   {"Zed", "Zulu", "", "2 Road", "", "Nome", "AK", "99762", "", "", "", ""}});
  f.UseMemoryChannel(false);
  f.app().reports.reportType = '2';
  PrintReport(ReportsOf(f.app()), f.keys(), 0, 0);
  const auto lines = Lines(f.output);
  ASSERT_EQ(lines.size(), 8u) << "one line longer than a row";
  EXPECT_EQ(lines[0], "  Rev Christopher Michael Carrington-Whitfield Smythe Vandenberg");
  EXPECT_EQ(lines[1], std::string(43, ' ') + "Zed Zulu");
  EXPECT_EQ(lines[2], "  1 Long Road" + std::string(30, ' ') + "2 Road");
}

TEST(TwoColumnLayout, ColumnTwoNameKeepsItsLast36Characters) {
  ReportFixture f({{"Al", "Aa", "", "", "", "", "", "", "", "", "", ""},
                   {"Christopher Michael", "Carrington-Whitfield Smythe Vandenberg", "Rev", "", "", "", "", "", "",
                    "", "", ""}});
  f.UseMemoryChannel(false);
  f.app().reports.reportType = '2';
  PrintReport(ReportsOf(f.app()), f.keys(), 0, 0);
  const std::string full = "Rev Christopher Michael Carrington-Whitfield Smythe Vandenberg";
  // The full name has 62 characters, so its first 26 are lost and the text starts with
  // "rrington-Whitfield". After 43 characters of first column, 36 more end at column 79, within
  // the printer's 80.
  EXPECT_EQ(Lines(f.output)[0], "  Al Aa" + std::string(36, ' ') + full.substr(full.size() - 36));
}

TEST(ReportWalk, RecordNumbersBelowTwoAreSkipped) {
  ReportFixture f({{"A", "Aa", "", "", "", "", "", "", "", "", "", ""},
                   {"B", "Bb", "", "", "", "", "", "", "", "", "", ""}});
  KeyList keys = f.keys();
  // Entry 2 keeps its name and phone and gets record number 1, so only the number can be the
  // reason that its label is missing.
  PutKeyEntry(keys, 2, keys.NamePart(2), keys.Phone(2), 1);
  f.UseMemoryChannel(false);
  f.app().reports.reportType = '1';
  PrintReport(ReportsOf(f.app()), keys, 0, 0);
  const auto lines = Lines(f.output);
  ASSERT_EQ(lines.size(), 9u) << "one label";
  EXPECT_EQ(lines[0], "B Bb");
}

TEST(ReportWalk, LastEntryAndProgressName) {
  KeyList keys;
  // An empty list answers 1, not 0, because entries start at 2. Loops from 2 to the last entry
  // then do nothing.
  EXPECT_EQ(LastEntry(keys), 1);
  for (int i = 2; i <= kMaxNames; ++i) PutKeyEntry(keys, i, "N", "", i);
  EXPECT_EQ(LastEntry(keys), 800);
  ReportFixture f({kAbbott});
  f.UseMemoryChannel(false);
  PrintReport(ReportsOf(f.app()), f.keys(), 0, 0);
  EXPECT_EQ(f.sa.Text(14, 23, 42), "Abbott              ") << "the last name as stored, 20 characters";
}

TEST(ReportWalk, EscBetweenContactsStops) {
  std::vector<Contact> many(30, kAbbott);
  ReportFixture f(many);
  f.UseMemoryChannel(false);
  f.app().reports.reportType = '1';
  // One key is taken after each contact: x after the first, Esc after the second. Two labels of
  // nine lines give 18; without the stop, 30 contacts would give 270.
  f.io().Type(Key::Char('x'), 0).Type(Key::Char(27), 0);
  PrintReport(ReportsOf(f.app()), f.keys(), 0, 0);
  EXPECT_EQ(Lines(f.output).size(), 18u) << "x is dropped after the first contact, Esc stops after the second";
}

}  // namespace
}  // namespace vel
