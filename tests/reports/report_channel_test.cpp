// The report channel's line rules: CR LF line ends, the current column, the
// printer's 80-column lines and the padding to a column.
#include <gtest/gtest.h>

#include "reports/report_channel.h"
#include "reports/report_fixture.h"

namespace vel {
namespace {

// The kind decides which member counts: Text uses text, Pad uses column, and End uses neither.
struct Op {
  enum Kind { Text, End, Pad } kind;
  std::string text = {};
  int column = 0;
};

std::string Written(bool printer, const std::vector<Op>& ops, int* column = nullptr) {
  // Declared before the channel because the memory output keeps a pointer to it and must be gone
  // first.
  std::string out;
  ReportChannel ch;
  ch.out = std::make_unique<test::MemoryOutput>(&out);
  ch.printer = printer;
  for (const Op& op : ops) {
    if (op.kind == Op::Text) ChannelText(ch, op.text);
    if (op.kind == Op::End) ChannelLineEnd(ch);
    if (op.kind == Op::Pad) ChannelPadTo(ch, op.column);
  }
  if (column) *column = ch.column;
  return out;
}

// 40 and 41 together make 81, just one more than a printer line holds.
const std::string k40(40, 'a'), k41(41, 'b'), k80(80, 'c'), k85(85, 'd');

TEST(ReportChannel, PrinterEndsLinesAtEightyFileNever) {
  struct Case { const char* what; std::vector<Op> ops; std::string printer, file; };
  // Each list runs once as a printer and once as a file. In the item of 85, the x takes one
  // column, so 79 characters fill the line and 6 go to the next. Padding counts columns from 1:
  // reaching 44 from ten characters takes 33 spaces, which makes 43. After the x the line holds
  // 44, already too far, so a new line starts with 43 spaces.
  const Case cases[] = {
      {"an item that would pass column 80 starts a new line",
       {{Op::Text, k40}, {Op::Text, k41}, {Op::End, ""}},
       k40 + "\r\n" + k41 + "\r\n", k40 + k41 + "\r\n"},
      {"filling column 80 ends the line at once; the report's line end then gives an empty line",
       {{Op::Text, k80}, {Op::End, ""}}, k80 + "\r\n\r\n", k80 + "\r\n"},
      {"an item longer than 80 is not moved; it is cut into lines of 80",
       {{Op::Text, "x"}, {Op::Text, k85}, {Op::End, ""}},
       "x" + k85.substr(0, 79) + "\r\n" + k85.substr(79) + "\r\n", "x" + k85 + "\r\n"},
      {"characters below 32 take no column",
       {{Op::Text, std::string(79, 'e') + "\x01"}, {Op::Text, "f"}, {Op::End, ""}},
       std::string(79, 'e') + "\x01" + "f\r\n\r\n", std::string(79, 'e') + "\x01" + "f\r\n"},
      {"padding to 44 from column 10 and from past 43",
       {{Op::Text, "0123456789"}, {Op::Pad, "", 44}, {Op::Text, "x"}, {Op::Pad, "", 44}, {Op::Text, "y"}},
       "0123456789" + std::string(33, ' ') + "x\r\n" + std::string(43, ' ') + "y",
       "0123456789" + std::string(33, ' ') + "x\r\n" + std::string(43, ' ') + "y"},
      {"padding at column 43 writes nothing", {{Op::Text, std::string(43, 'g')}, {Op::Pad, "", 44}},
       std::string(43, 'g'), std::string(43, 'g')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(true, c.ops), c.printer) << c.what;
    EXPECT_EQ(Written(false, c.ops), c.file) << c.what;
  }
}

TEST(ReportChannel, KeepsTheCurrentColumn) {
  // No column is ever -1, so a value that was not handed back would show.
  int column = -1;
  Written(true, {{Op::Text, k40}, {Op::Text, "xyz"}}, &column);
  EXPECT_EQ(column, 43);
  // The count returns to 0 as soon as the 80th character is written, without waiting for the next
  // item.
  Written(true, {{Op::Text, k80}}, &column);
  EXPECT_EQ(column, 0) << "the printer ended the line";
  // A file line has no limit, so the column simply goes on past 80.
  Written(false, {{Op::Text, k85}}, &column);
  EXPECT_EQ(column, 85);
  Written(false, {{Op::Text, "abc"}, {Op::End, ""}}, &column);
  EXPECT_EQ(column, 0);
}

}  // namespace
}  // namespace vel
