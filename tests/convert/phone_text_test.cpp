// Telephone numbers and postal codes as the files write them and as an
// import stores them.
#include <gtest/gtest.h>

#include "phone_text.h"

namespace vel::convert {
namespace {

TEST(PhoneText, DisplayFormsOfStoredNumbers) {
  const std::pair<std::string, std::string> cases[] = {
      {"5551234567", "(555) 123-4567"},
      {"   5551234", "(   ) 555-1234"},
      {"217       ", "(217)"},  // a new contact's default area code alone
      {"          ", ""},
      {"+49 30 123", "+49 30 123"},  // European: as stored
      {"5551234   ", "5551234"},     // typed with the European rules
      {"030-12345 ", "030-12345"},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(PhoneDisplayText(stored), shown) << stored;
}

TEST(PhoneText, StoredFormsOfNumbersReadFromFiles) {
  struct Case {
    const char* text;
    char phoneFormat;
    const char* stored;
  };
  const Case cases[] = {
      // The display forms come back whatever the phone format.
      {"(555) 123-4567", 'Y', "5551234567"},
      {"(555) 123-4567", 'N', "5551234567"},
      {"(   ) 555-1234", 'N', "   5551234"},
      {"(217)", 'N', "217"},
      // U.S. numbers written other ways, with the U.S. format.
      {"555-123-4567", 'Y', "5551234567"},
      {"555.123.4567", 'Y', "5551234567"},
      {"+1 555 123 4567", 'Y', "5551234567"},
      {"1-555-123-4567", 'Y', "5551234567"},
      {"555-1234", 'Y', "   5551234"},
      {" 555 1234 ", 'Y', "   5551234"},
      // Everything else as written: the caller cuts it to the field.
      {"555-1234", 'N', "555-1234"},
      {"+49 30 1234567", 'Y', "+49 30 1234567"},
      {"1-800-FLOWERS", 'Y', "1-800-FLOWERS"},
      {"12345", 'Y', "12345"},
      {"", 'Y', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoredPhoneText(c.text, c.phoneFormat), c.stored) << c.text << " with " << c.phoneFormat;
}

TEST(PhoneText, PostalCodesBothWays) {
  const std::pair<std::string, std::string> shown[] = {
      {"627011234", "62701-1234"}, {"62701    ", "62701"}, {"SW1A 1AA ", "SW1A 1AA"}, {"         ", ""}};
  for (const auto& [stored, text] : shown) EXPECT_EQ(ZipDisplayText(stored), text) << stored;
  const std::pair<std::string, std::string> stored[] = {
      {"62701-1234", "627011234"}, {"62701 1234", "627011234"}, {"62701-", "62701"},
      {"62701", "62701"},          {"SW1A 1AA", "SW1A 1AA"},    {"AB123--456", "AB123-456"},
      {" 10115 ", "10115"},
  };
  for (const auto& [text, kept] : stored) EXPECT_EQ(StoredZipText(text), kept) << text;
}

// A text said to be written as it is shown comes back as written from what
// is stored of it (padded as a record's field is), with either phone
// format; the others are not said to.
TEST(PhoneText, TextsWrittenAsShownComeBack) {
  const std::pair<const char*, bool> numbers[] = {
      {"(555) 123-4567", true}, {"(   ) 555-1234", true}, {"(217)", true},      {" (555) 123-4567", false},
      {"(555) 123-4567 ", false}, {"(555)123-4567", false}, {"555-1234", false}, {"(5a5) 123-4567", false},
      {"(  ) 555-1234", false},   {"", false},
  };
  for (const auto& [text, shown] : numbers) {
    for (char format : {'Y', 'N'}) {
      bool said = !shown;
      const std::string stored = StoredPhoneText(text, format, &said);
      EXPECT_EQ(said, shown) << text << " with " << format;
      EXPECT_EQ(stored, StoredPhoneText(text, format)) << text << " with " << format;
      if (shown) EXPECT_EQ(PhoneDisplayText(stored + std::string(10, ' ')), text) << text;
    }
  }
  const std::pair<const char*, bool> codes[] = {
      {"62701-1234", true}, {"AB123-4567", true}, {"1234 -5678", true}, {"62701 1234", false},
      {" 62701-123", false}, {"62701-123 ", false}, {"62701", false}, {"627011234", false},
  };
  for (const auto& [text, shown] : codes) {
    EXPECT_EQ(IsZipDisplayForm(text), shown) << text;
    if (shown) EXPECT_EQ(ZipDisplayText(StoredZipText(text) + "   "), text) << text;
  }
}

}  // namespace
}  // namespace vel::convert
