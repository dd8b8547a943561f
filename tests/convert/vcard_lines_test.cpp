// Structured vCard values: split at the separators no backslash escapes,
// every part unescaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcard_lines.h"

namespace vel::convert {
namespace {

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
      {";Suite 1;1 Long Road;Springfield;IL;62701-0001;", ",",
       {"", "Suite 1", "1 Long Road", "Springfield", "IL", "62701-0001", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitStructured(c.value, c.listSeparator, 100), c.parts) << c.value;
    if (c.parts.size() == 1 && std::string(c.value).find(',') == std::string::npos) {
      EXPECT_EQ(Unescape(c.value), c.parts[0]) << c.value << ": one part is the value unescaped";
    }
  }
}

}  // namespace
}  // namespace vel::convert
