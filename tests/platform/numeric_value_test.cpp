#include "platform/core/numeric_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>

#include "startup/command_line.h"

namespace vel {
namespace {

TEST(NumericValue, ReadsTheWayTheOriginalLanguageDid) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},
      {"7", 7},
      {"   42", 42},             // leading blanks skipped
      {"1 2 3", 123},            // blanks between characters ignored
      {"1\t2\n3", 123},          // so are tabs and line feeds
      {"-5", -5},
      {"+5", 5},
      {"- 5", -5},
      {"12/MONO", 12},           // reading stops at the first other character
      {"12 /MONO", 12},
      {"/MONO", 0},
      {"ABC", 0},
      {"?", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"1.5", 1.5},
      {".5", 0.5},
      {"-.25", -0.25},
      {"5.", 5},
      {"1.2.3", 1.2},            // a second point ends the number
      {"1E3", 1000},
      {"1e3", 1000},
      {"2.5D2", 250},            // D is an exponent as E is
      {"2.5d-1", 0.25},
      {"1E+2", 100},
      {"1 E 2", 100},
      {"1E", 1},                 // an exponent without digits is left off
      {"1E+", 1},
      {"1EX", 1},
      {"E5", 0},
      {"007", 7},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&HFFFF", -1},            // up to 16 bits: a signed 16-bit value
      {"&H8000", -32768},
      {"&H7FFF", 32767},
      {"&H10000", 65536},        // beyond 16 bits: a signed 32-bit value
      {"&HFFFFFFFF", -1},
      {"&O17", 15},
      {"&o17", 15},
      {"&O18", 1},               // 8 is no octal digit
      {"&H", 0},
      {"&HG", 0},
      {"&X12", 0},
      {"&", 0},
      {"1E400", DBL_MAX},        // too large: the largest value, not an overflow
      {"-1E400", -DBL_MAX},
      {"1E-400", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericValue, DecimalPointDoesNotDependOnTheLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      found = true;
      break;
    }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
  const double value = NumericValue("1.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(value, 1.5);
}

TEST(NumericValue, RoundsHalvesToTheEvenNumber) {
  const std::pair<double, double> cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},    {2.4999, 2}, {2.5001, 3},
      {-0.5, 0},  {-1.5, -2}, {-2.5, -2}, {-2.6, -3},  {7, 7},      {998.5, 998},
      {999.5, 1000},
  };
  for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4))) << "no negative zero";
}

TEST(FileNumberText, ThreePlacesBlanksAsZerosOrPercentAndDigits) {
  const std::pair<double, const char*> cases[] = {
      {7, "007"},     {0, "000"},     {-0.4, "000"},   {12, "012"},    {999, "999"},
      {999.4, "999"}, {999.5, "%1000"}, {1000, "%1000"}, {123456, "%123456"},
      {-5, "0-5"},    {-99, "-99"},   {-100, "%-100"}, {2.5, "002"},   {3.5, "004"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(FileNumberText(in), out) << in;
  EXPECT_EQ(FileNumberText(DBL_MAX).substr(0, 2), "%1");
}

}  // namespace
}  // namespace vel
