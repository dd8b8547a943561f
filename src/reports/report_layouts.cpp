/*
 * Turns contacts into lines on the report channel. PrepareColumn first trims and cuts a record's
 * fields, and WriteLabel or WriteTwoColumns then lays out these prepared values. Each layout
 * closes with as many empty lines as its pitch needs, one more when the optional suite line is
 * missing, so the stock stays aligned from one contact to the next.
 */
#include "reports/report_layouts.h"

#include "phone/phone_forms.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr size_t kValueWidth = 38;
// A name of 36 characters from column 44 ends in column 79, one short of the printer's automatic
// line end.
constexpr size_t kColumnTwoNameWidth = 36;
constexpr int kSecondColumn = 44;

std::string Margin(char reportType) { return reportType == 'P' ? std::string(18, ' ') : std::string(); }

int LabelEmptyLines(char reportType) {
  switch (reportType) {
    case 'R': return 8;
    case 'P': return 16;
    default: return 4;
  }
}

// The title brings its own blank from PrepareColumn, so an empty title leaves no gap in front.
std::string FullName(const PrintColumn& c) {
  return c[Field::Title] + c[Field::FirstName] + " " + c[Field::LastName];
}

std::string StateAndZip(const PrintColumn& c) { return c[Field::State] + "  " + ZipText(c[Field::Zip]); }

// The second column's part of a line: padding to column 44, then the text.
void SecondColumn(ReportChannel& ch, std::string_view text) {
  ChannelPadTo(ch, kSecondColumn);
  ChannelText(ch, text);
}

// Telephone 1, two blanks, then "  " and telephone 2 when it has content.
void Phones(ReportChannel& ch, const PrintColumn& c, std::string_view lead) {
  ChannelText(ch, std::string(lead) + c[Field::Phone1] + "  ");
  if (PhoneHasContent(c[Field::Phone2])) ChannelText(ch, "  " + c[Field::Phone2]);
}

// The ending of the notes lines and of the suite line: the second column's
// value when it has one, else a single blank.
void SecondOrBlank(ReportChannel& ch, const std::string& c2) {
  if (c2.empty()) {
    ChannelText(ch, " ");
  } else {
    SecondColumn(ch, c2);
  }
}

// Lines 6 and 7 of the Standard Report: telephones and notes.
void PhoneAndNotesLines(ReportChannel& ch, const PrintColumn& c1, const PrintColumn& c2) {
  Phones(ch, c1, "  ");
  ChannelPadTo(ch, kSecondColumn);
  Phones(ch, c2, "");
  if (!c1[Field::Notes1].empty()) ChannelText(ch, "  " + c1[Field::Notes1]);
  SecondOrBlank(ch, c2[Field::Notes1]);
  ChannelLineEnd(ch);
  if (!c1[Field::Notes2].empty()) ChannelText(ch, "  " + c1[Field::Notes2]);
  SecondOrBlank(ch, c2[Field::Notes2]);
  ChannelLineEnd(ch);
}

}  // namespace

PrintColumn PrepareColumn(const ContactRecord& r, bool usPhoneFormat) {
  PrintColumn c;
  for (int i = 0; i < kFieldCount; ++i) {
    std::string v = TrimBoth(GetField(r, static_cast<Field>(i)));
    if (v.size() > kValueWidth) v.resize(kValueWidth);
    c.field[i] = std::move(v);
  }
  std::string& title = c.field[static_cast<int>(Field::Title)];
  // Added after the cut, so a title of 38 characters becomes 39 and keeps its blank.
  if (!title.empty()) title += ' ';
  if (usPhoneFormat) {
    for (Field f : {Field::Phone1, Field::Phone2}) c.field[static_cast<int>(f)] = FormatPhone(c[f]);
  }
  return c;
}

bool PhoneHasContent(std::string_view phone) {
  return phone.find_first_not_of(" -()") != std::string_view::npos;
}

std::string ZipText(std::string_view zip) {
  // "123456789" becomes "12345-6789"; "12345" stays as it is.
  if (zip.size() <= 5) return std::string(zip);
  return std::string(zip.substr(0, 5)) + "-" + std::string(zip.substr(5));
}

void WriteLabel(ReportChannel& ch, const PrintColumn& c, char reportType) {
  const std::string m = Margin(reportType);
  ChannelLine(ch, m + FullName(c));
  ChannelLine(ch, m + c[Field::Street]);
  const bool suite = !c[Field::Suite].empty();
  if (suite) ChannelLine(ch, m + c[Field::Suite]);
  ChannelLine(ch, m + c[Field::City]);
  ChannelLine(ch, m + StateAndZip(c));
  if (reportType == 'R') {
    const std::string phone2 = PhoneHasContent(c[Field::Phone2]) ? c[Field::Phone2] : std::string();
    ChannelLine(ch, c[Field::Phone1] + "  " + phone2);
  }
  // For "1" without a suite, 4 text lines and 4 + 1 empty ones make 9; with a suite, 5 and 4 make
  // 9 again.
  const int empty = LabelEmptyLines(reportType) + (suite ? 0 : 1);
  for (int i = 0; i < empty; ++i) ChannelLineEnd(ch);
}

void WriteTwoColumns(ReportChannel& ch, const PrintColumn& c1, const PrintColumn& c2, char reportType,
                     int& rowCounter) {
  std::string name2 = FullName(c2);
  // Cuts from the front, so the end of the last name survives and the title is lost first.
  if (name2.size() > kColumnTwoNameWidth) name2 = name2.substr(name2.size() - kColumnTwoNameWidth);
  // The counter lives with the caller between calls. Starting from 0, it marks rows 5, 10 and so
  // on, going back to 0 at each of them.
  const bool fifth = ++rowCounter == 5;
  if (fifth) rowCounter = 0;

  ChannelText(ch, "  " + FullName(c1));
  SecondColumn(ch, name2);
  ChannelLineEnd(ch);
  ChannelText(ch, "  " + c1[Field::Street]);
  SecondColumn(ch, c2[Field::Street]);
  ChannelLineEnd(ch);
  const bool suite = !c1[Field::Suite].empty() || !c2[Field::Suite].empty();
  if (suite) {
    ChannelText(ch, "  " + c1[Field::Suite]);
    if (!c2[Field::Suite].empty()) SecondColumn(ch, c2[Field::Suite]);
    ChannelText(ch, " ");
    ChannelLineEnd(ch);
  }
  ChannelText(ch, "  " + c1[Field::City]);
  SecondColumn(ch, c2[Field::City]);
  ChannelLineEnd(ch);
  ChannelText(ch, "  " + StateAndZip(c1));
  SecondColumn(ch, StateAndZip(c2));
  ChannelLineEnd(ch);
  if (reportType == 'S') PhoneAndNotesLines(ch, c1, c2);

  // "2" without a suite writes 4 text lines and 3 empty ones, 7 in all, or 6 on a fifth row; "S"
  // adds its two telephone and notes lines to that.
  const int empty = 2 + (suite ? 0 : 1) - (fifth ? 1 : 0);
  for (int i = 0; i < empty; ++i) ChannelLine(ch, " ");
}

void PrintTestPattern(ReportChannel& ch, char reportType) {
  const std::string m = Margin(reportType);
  for (int i = 0; i < 4; ++i) ChannelLine(ch, m + std::string(40, 'X'));
  ChannelLine(ch, m + "(XXX) XXX-XXXX  (XXX) XXX-XXXX");
  // Five pattern lines plus 16, 9 or 4 empty ones give 21, 14 or 9, the same pitch as WriteLabel.
  const int empty = reportType == 'P' ? 16 : reportType == 'R' ? 9 : 4;
  for (int i = 0; i < empty; ++i) ChannelLineEnd(ch);
}

}  // namespace vel
