// The content lines of a file (each line's name, parameters and value as the
// reader splits them), and structured vCard values: split at the separators
// no backslash escapes, every part unescaped.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcard_lines.h"

namespace vel::convert {
namespace {

// A content line as text: "number name [key=value ...] :value", or
// "number (no colon)".
std::string Shown(const ContentLine& line) {
  std::string text = std::to_string(line.lineNumber) + " ";
  if (!line.hasColon) return text + "(no colon)";
  text += std::string(line.name);
  for (const auto& [key, value] : line.params) text += " [" + std::string(key) + "=" + std::string(value) + "]";
  return text + " :" + std::string(line.value);
}

std::vector<std::string> LinesOf(const std::string& file) {
  ContentLineReader reader;
  reader.file = file;
  std::vector<std::string> lines;
  for (ContentLine line; NextContentLine(reader, line);) {
    EXPECT_EQ(line.raw.substr(line.raw.size() - line.value.size()), line.value) << "the value ends the line";
    lines.push_back(Shown(line));
  }
  return lines;
}

TEST(VCardLines, ContentLinesSplitIntoNameParametersAndValue) {
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Names and parameter names in upper case, the group dropped; values as written.
      {"tel;type=home,Voice:+1 555\r\n", {"1 TEL [TYPE=home,Voice] :+1 555"}},
      {"item1.x-Custom.Email;Pref=1:a@b.c\n", {"1 EMAIL [PREF=1] :a@b.c"}},
      {"FN:Ada\rN:L;A\r\nNOTE:x\n", {"1 FN :Ada", "2 N :L;A", "3 NOTE :x"}},
      // Quotes: dropped from a value, and no ";" or ":" inside them splits.
      {"X-A;P=\"a;b:c\";Q=\"\":v:w\n", {"1 X-A [P=a;b:c] [Q=] :v:w"}},
      {"X-\"B:C\";P=x:y\n", {"1 X-\"B:C\" [P=x] :y"}},
      {"g.X-\"a;b.c\";P.Q=1:v\n", {"1 C\" [P.Q=1] :v"}},  // the group ends at the name's last ".", quoted or not
      // vCard 2.1 parameters without a name; empty pieces left out.
      {"NOTE;quoted-printable;WORK;;8bit:v\n", {"1 NOTE [ENCODING=quoted-printable] [TYPE=WORK] [ENCODING=8bit] :v"}},
      // Blank lines left out; a tab or blank at the start folds.
      {"\r\n  \t\nFN:A\n\tb\n c\nN:x\n", {"3 FN :Abc", "6 N :x"}},
      {"NOTE:a\tb;c\x01d\n", {"1 NOTE :a\tb;c\x01d"}},
      // Quoted-printable soft line breaks, only where the line says so.
      {"NOTE;ENCODING=QUOTED-PRINTABLE:a=\nb\nX:c=\nY:d\n", {"1 NOTE [ENCODING=QUOTED-PRINTABLE] :ab", "3 X :c=", "4 Y :d"}},
      {"no colon here\n:bare\n", {"1 (no colon)", "2  :bare"}},
      {"N:last line without a break", {"1 N :last line without a break"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.file), c.lines) << c.file;
}

TEST(VCardLines, StructuredValuesSplitAndUnescaped) {
  struct Case {
    const char* value;
    const char* listSeparator;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"", ",", {""}},
      {";;", ",", {"", "", ""}},
      {"Lovelace;Ada;;;", " ", {"Lovelace", "Ada", "", "", ""}},
      {"a\\;b;c", ",", {"a;b", "c"}},
      {"x,y;z", " ", {"x y", "z"}},
      {"x\\,y", " ", {"x,y"}},
      {"one\\ntwo\\Nthree", ",", {"one\ntwo\nthree"}},
      {"a\\\\;b", ",", {"a\\", "b"}},
      {"a\\\\n", ",", {"a\\n"}},
      {"C:\\dir\\x;y", ",", {"C:\\dir\\x", "y"}},
      {"colon\\:here", ",", {"colon:here"}},
      {"trailing\\", ",", {"trailing\\"}},
      {"a;b\\;c", ",", {"a", "b;c"}},
      {"a;b,c", ",", {"a", "b,c"}},
      {";Suite 1;1 Long Road;Springfield;IL;62701-0001;", ",",
       {"", "Suite 1", "1 Long Road", "Springfield", "IL", "62701-0001", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitStructured(c.value, c.listSeparator, 100), c.parts) << c.value;
    // The parts as views, where nothing in them needs undoing, are the same
    // parts, and as few of them.
    for (size_t most : {size_t{1}, size_t{2}, size_t{100}}) {
      std::vector<std::string_view> views(most);
      const size_t n = SplitPlainInto(c.value, most, views.data());
      views.resize(n);
      if (n != 0) EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), SplitStructured(c.value, ",", most)) << c.value;
    }
    if (c.parts.size() == 1 && std::string(c.value).find(',') == std::string::npos) {
      EXPECT_EQ(Unescape(c.value), c.parts[0]) << c.value << ": one part is the value unescaped";
    }
  }
}

}  // namespace
}  // namespace vel::convert
