#include <gtest/gtest.h>

#include "platform/core/run_time_error.h"
#include "store/contact_record.h"

namespace vel {
namespace {

TEST(ContactRecord, SetCutsAndPadsGetGivesStoredBytes) {
  ContactRecord r;
  std::string longName(41, 'L');
  longName.back() = 'X';
  SetField(r, Field::LastName, longName);
  EXPECT_EQ(GetField(r, Field::LastName), std::string(40, 'L'));  // the 41st is dropped
  SetField(r, Field::State, "N");
  EXPECT_EQ(GetField(r, Field::State), "N ");
  SetField(r, Field::Zip, "123456789");
  EXPECT_EQ(GetField(r, Field::Zip), "123456789");
  // Neighbours are untouched: Title lies right after LastName, Zip after State.
  EXPECT_EQ(GetField(r, Field::Title), "   ");
  EXPECT_EQ(GetField(r, Field::Phone1), std::string(10, ' '));
}

TEST(ContactRecord, FieldsTileTheRecordInStoredOrder) {
  int next = 0;
  for (Field f : {Field::FirstName, Field::LastName, Field::Title, Field::Street, Field::Suite, Field::City,
                  Field::State, Field::Zip, Field::Phone1, Field::Phone2, Field::Notes1, Field::Notes2}) {
    EXPECT_EQ(PlaceOf(f).offset, next);
    next += PlaceOf(f).width;
  }
  EXPECT_EQ(next, kReservedOffset);
  EXPECT_EQ(kReservedOffset + 1, kRecordBytes);
}

TEST(ContactRecord, ClearKeepsReservedAndBlankMeansNoContact) {
  ContactRecord r;
  r.bytes.fill('\0');
  EXPECT_TRUE(RecordIsBlank(r));  // a record never written reads as 0x00
  SetField(r, Field::Notes2, "x");
  EXPECT_FALSE(RecordIsBlank(r));
  r.bytes[kReservedOffset] = '\x7f';
  ClearRecord(r);
  EXPECT_EQ(std::string(r.bytes.data(), kReservedOffset), std::string(kReservedOffset, ' '));
  EXPECT_EQ(r.bytes[kReservedOffset], '\x7f');
  EXPECT_TRUE(RecordIsBlank(r));
}

// Blanks and 0x00 bytes mixed in any way are no contact; one other byte
// anywhere before Reserved is one, and Reserved itself never counts.
TEST(ContactRecord, BlankMeansEveryByteBeforeReservedIsABlankOrZero) {
  ContactRecord mixed;
  for (size_t i = 0; i < mixed.bytes.size(); ++i) mixed.bytes[i] = i % 3 == 0 ? '\0' : ' ';
  mixed.bytes[kReservedOffset] = 'R';
  EXPECT_TRUE(RecordIsBlank(mixed));
  for (char other : {'\x01', '!', '`', '\xA0', '\xFF', '\x60', '\x21'}) {
    for (int at = 0; at < kReservedOffset; ++at) {
      ContactRecord r = mixed;
      r.bytes[static_cast<size_t>(at)] = other;
      EXPECT_FALSE(RecordIsBlank(r)) << "byte " << int(static_cast<unsigned char>(other)) << " at " << at;
    }
  }
}

TEST(FieldTable, RowsFitTheFormAndEditEveryFieldOnce) {
  bool seen[kFieldCount] = {};
  for (int n = 1; n <= kFieldCount; ++n) {
    const FieldSpec& s = FieldRow(n);
    int inputEnd = s.column + static_cast<int>(s.label.size()) + 2 + s.width - 1;
    EXPECT_LE(inputEnd, 63) << "row " << n;  // inside the window of columns 10 to 70
    EXPECT_FALSE(seen[static_cast<int>(s.field)]) << "row " << n;
    seen[static_cast<int>(s.field)] = true;
  }
  EXPECT_EQ(FieldRow(12).label, "      ");
  EXPECT_EQ(FieldRow(12).column, FieldRow(11).column);
  EXPECT_EQ(FieldRow(2).field, Field::Title);  // between first and last name
  EXPECT_EQ(FieldRow(8).type, 'N');
  EXPECT_EQ(FieldRow(8).width, PlaceOf(Field::Zip).width + 1);  // room for the ZIP+4 dash
  EXPECT_EQ(FieldRow(9).type, 'T');
  for (int bad : {0, 13, -1}) {
    try {
      FieldRow(bad);
      ADD_FAILURE() << bad;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, kErrSubscriptOutOfRange);
    }
  }
}

}  // namespace
}  // namespace vel
