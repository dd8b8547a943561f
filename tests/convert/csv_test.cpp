// CSV files: quoting both ways, the header's names, malformed files.
#include <gtest/gtest.h>

#include "csv.h"
#include "input_error.h"

namespace vel::convert {
namespace {

TEST(Csv, QuotesCommasAndLineBreaksSurviveBothWays) {
  const std::vector<std::string> fields = {"plain", "with, comma", "say \"hi\"", "two\r\nlines", "", "lf\nonly", " blanks "};
  // Only a comma, a quote or a line break causes quoting, and a quote inside is doubled. Leading
  // and trailing blanks need no quotes, but must survive.
  const std::string row = CsvRow(fields);
  EXPECT_EQ(row, "plain,\"with, comma\",\"say \"\"hi\"\"\",\"two\r\nlines\",,\"lf\nonly\", blanks \r\n");
  const std::vector<CsvRecord> back = ParseCsv(row + CsvRow({"next"}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].fields, fields);
  EXPECT_EQ(back[1].fields, std::vector<std::string>{"next"});
  EXPECT_EQ(back[1].line, 4) << "the line breaks inside quotes count";
}

TEST(Csv, RowEndsOfEveryKindAndEmptyLines) {
  // The empty line yields no record, which makes "e,f" rows[2]. The literal is split after \xBF
  // because the following "a" would be read as another hex digit.
  const std::vector<CsvRecord> rows = ParseCsv("\xEF\xBB\xBF" "a,b\r\nc,d\n\ne,f\rg,");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b"})) << "the byte order mark is not data";
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"e", "f"}));
  EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"g", ""}));
}

TEST(Csv, AQuoteThatNeverClosesNamesItsLine) {
  try {
    ParseCsv("FirstName,LastName\r\nAda,\"Love\r\nlace\r\n");
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_STREQ(e.what(), "line 2: a quoted field never ends");
  }
}

TEST(Csv, HeaderNamesOfOtherAddressBooks) {
  const std::string file =
      "Given Name,Surname,E-mail,Zip Code,Mobile Phone,Home Phone,Work Phone,Notes,Company\r\n"
      "Ada,Lovelace,ada@example.org,62701-1234,555-0100,555-0101,555-0102,\"one\ntwo\",Engines\r\n"
      ",,,,,,,,Acme\r\n";
  // Mobile and Home fill the two telephone fields, leaving Work for the notice. The notice counts
  // the header as row 1, so Ada is row 2.
  const std::vector<InterchangeContact> contacts = ReadCsvContacts(file);
  ASSERT_EQ(contacts.size(), 2u);
  const InterchangeContact& ada = contacts[0];
  EXPECT_EQ(ada[Field::FirstName], "Ada");
  EXPECT_EQ(ada[Field::LastName], "Lovelace");
  EXPECT_EQ(ada[Field::Zip], "62701-1234");
  EXPECT_EQ(ada[Field::Phone1], "555-0100");
  EXPECT_EQ(ada[Field::Phone2], "555-0101");
  EXPECT_EQ(ada[Field::Notes1], "one");
  EXPECT_EQ(ada[Field::Notes2], "two");
  EXPECT_EQ(ada.leftOut, std::vector<std::string>{"E-mail"});
  ASSERT_EQ(ada.notices.size(), 1u);
  EXPECT_EQ(ada.notices[0], "row 2 (line 2): telephone number \"555-0102\" left out: two numbers fit");
  // A row with nothing but a company is still a contact.
  EXPECT_EQ(contacts[1].organisation, "Acme");
  EXPECT_TRUE(contacts[1].leftOut.empty()) << "an empty column leaves nothing out";
}

TEST(Csv, AHeaderThatNamesNoFieldIsRefused) {
  // The first row is taken as the header, and neither name in it is a known field. An empty file,
  // or a header alone, is accepted and gives no contacts.
  EXPECT_THROW(ReadCsvContacts("Ada,Lovelace\r\nGrace,Hopper\r\n"), InputError);
  EXPECT_TRUE(ReadCsvContacts("").empty());
  EXPECT_TRUE(ReadCsvContacts(CsvHeader()).empty());
}

}  // namespace
}  // namespace vel::convert
