// A contact record: 295 bytes of twelve blank-padded text fields and one
// reserved byte, stored unchanged as one record of the data file; and the
// field table that lays the twelve fields out on the name details form.
//
// Text fields hold single bytes, left-justified and padded with blanks; a
// longer value is cut at the width. Trailing blanks are not part of a value
// (the caller trims where it needs to: TrimTrailing in ui/text.h).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace vel {

inline constexpr int kRecordBytes = 295;
// The number of key entries and the highest record number of a data file.
// Entry 1 is never given to a contact, so a data file holds at most 799.
inline constexpr int MaxNames = 800;

enum class Field : uint8_t {
  FirstName, LastName, Title, Street, Suite, City, State, Zip, Phone1, Phone2, Notes1, Notes2,
};
inline constexpr int kFieldCount = 12;

struct FieldPlace {
  int offset;
  int width;
};

// Offsets and widths in record order; Reserved is byte 294.
inline constexpr std::array<FieldPlace, kFieldCount> kFieldPlaces = {{
    {0, 20}, {20, 40}, {60, 3}, {63, 40}, {103, 40}, {143, 40},
    {183, 2}, {185, 9}, {194, 10}, {204, 10}, {214, 40}, {254, 40},
}};
inline constexpr int kReservedOffset = 294;

struct ContactRecord {
  std::array<char, kRecordBytes> bytes;
  ContactRecord() { bytes.fill(' '); }
};

constexpr FieldPlace PlaceOf(Field f) { return kFieldPlaces[static_cast<int>(f)]; }

// The text convention of every field of every store file: value written
// left-justified at at, blank-padded to width, cut at width.
void PutPadded(char* at, int width, std::string_view value);

// The stored bytes of a field, trailing blanks included. The view points into
// the record.
std::string_view GetField(const ContactRecord& r, Field f);
// Stores the value left-justified and blank-padded, cut at the field width.
void SetField(ContactRecord& r, Field f, std::string_view value);
// All twelve text fields become blanks; Reserved keeps its byte.
void ClearRecord(ContactRecord& r);
// Whether every text byte is a blank or 0x00: a record that holds no contact
// (deleted records are blanked, never-written ones read as 0x00).
bool RecordIsBlank(const ContactRecord& r);

// One row of the field table. Row is counted from the top border of the name
// details window (row 0); Column is the absolute screen column of the label.
// The input area starts two columns after the end of the label.
struct FieldSpec {
  char type;               // "S" text, "N" text (postal code), "T" telephone
  int16_t width;           // width of the input area on the screen
  std::string_view label;
  int16_t row;
  int16_t column;
  Field field;             // the record field the row edits
};

// The twelve rows in the order of drawing and of moving between fields.
// Constant data: there is nothing to load at start-up.
inline constexpr std::array<FieldSpec, kFieldCount> FieldTable = {{
    {'S', 20, "First Name:", 2, 12, Field::FirstName},
    {'S', 3, "Title:", 2, 48, Field::Title},
    {'S', 40, "Last Name:", 3, 12, Field::LastName},
    {'S', 40, "Street:", 4, 12, Field::Street},
    {'S', 40, "Suite/PO#", 5, 12, Field::Suite},
    {'S', 40, "City:", 6, 12, Field::City},
    {'S', 2, "State:", 7, 12, Field::State},
    {'N', 10, "Zip Code:", 7, 27, Field::Zip},  // 10 on screen for the ZIP+4 dash, 9 stored
    {'T', 14, "Phone #1", 8, 12, Field::Phone1},  // the template "(...) ...-....", 10 stored
    {'T', 14, "Phone #2", 8, 38, Field::Phone2},
    {'S', 40, "Notes:", 10, 12, Field::Notes1},
    {'S', 40, "      ", 11, 12, Field::Notes2},  // six blanks: lines up under "Notes:"
}};

// Row n of the field table, 1 to 12.
const FieldSpec& FieldRow(int n);

}  // namespace vel
