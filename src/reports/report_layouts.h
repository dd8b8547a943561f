// The layouts of the reports: what one label, card, postcard or block of the
// Standard Report writes to the report channel, and the test pattern that
// aligns label and card stock. Line counts per label or card (the pitch of
// the stock): "1" 9, "R" 14, "P" 21, "2" 7 (6 on every fifth row), "S" 9
// (8 on every fifth contact).
#pragma once
#include <array>
#include <string>

#include "reports/report_channel.h"
#include "store/contact_record.h"

namespace vel {

// One print column: the prepared fields of one contact (all empty for a
// column without contact), indexed by Field.
struct PrintColumn {
  std::array<std::string, kFieldCount> field;
  const std::string& operator[](Field f) const { return field[static_cast<int>(f)]; }
};

// The prepared values: each field trimmed at both ends and cut to 38
// characters, a title that is not empty followed by one blank, and with the
// U.S. setting both telephone numbers in their display form.
PrintColumn PrepareColumn(const ContactRecord& r, bool usPhoneFormat);

// A telephone number has content when it holds anything but blanks, "-",
// "(" and ")".
bool PhoneHasContent(std::string_view phone);
// A zip code longer than 5 characters gets a dash after the fifth.
std::string ZipText(std::string_view zip);

// A label ("1"), Rolodex card ("R") or postcard ("P", 18 blanks of margin).
void WriteLabel(ReportChannel& ch, const PrintColumn& c, char reportType);

// One row of two-across labels ("2": c2 the next contact, or empty) or one
// block of the Standard Report ("S": c2 always empty). rowCounter counts the
// rows of the walk; every fifth gets one empty line fewer.
void WriteTwoColumns(ReportChannel& ch, const PrintColumn& c1, const PrintColumn& c2, char reportType,
                     int& rowCounter);

// One test pattern of the line count of one label, card or postcard.
void PrintTestPattern(ReportChannel& ch, char reportType);

}  // namespace vel
