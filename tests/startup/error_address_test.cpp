// The error address names the failing statement: two failures of the same
// file routine called from two places show two addresses, and the same
// failure shows the same address every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "startup_fixture.h"

namespace vel {
namespace {

using test::StartFixture;

// The address the error window shows (row 12 from column 36).
long ShownAddress(const StartFixture& f) {
  const std::string row = f.io.screen.RowText(12);
  return std::stol(row.substr(35, row.find(' ', 35) - 35));
}

// A directory where the program expects one of its files: the configuration
// at the first activation, or the catalogue when the Files Menu opens it.
long AddressOfADirectoryNamed(const char* name, bool openTheCatalogue) {
  StartFixture f;
  std::filesystem::create_directory(f.home.path + name);
  f.io.Type("x");
  if (openTheCatalogue) f.io.Ext(keys::kF10).Type("f");
  EXPECT_EQ(f.Run(""), 1) << name;
  EXPECT_EQ(f.io.screen.RowText(12).substr(16, 9), "Error# 75") << name;  // any other file failure
  // the file's name and the system's reason
  EXPECT_EQ(f.io.errorLines, std::vector<std::string>{"vellamor: " + f.home.path + name + ": Is a directory"});
  return ShownAddress(f);
}

TEST(ErrorAddress, EachCallingStatementHasItsOwn) {
  const long config = AddressOfADirectoryNamed("VELLAMOR.CFG", false);
  const long catalogue = AddressOfADirectoryNamed("VELLAMOR.IND", true);
  EXPECT_NE(config, catalogue) << "both show the shared open routine's place";
  EXPECT_EQ(AddressOfADirectoryNamed("VELLAMOR.CFG", false), config) << "the same statement, another address";
}

TEST(ErrorAddress, LinesOfOneFileDifferByTheirDistance) {
  long first = 0, second = 0;
  try {
    RaiseError(kErrIllegalArgument);
  } catch (const RunTimeError& e) {
    first = e.address;
  }
  try {
    RaiseError(kErrIllegalArgument);
  } catch (const RunTimeError& e) {
    second = e.address;
  }
  EXPECT_EQ(second - first, 5);
  EXPECT_GT(first, 0);
  EXPECT_LE(second, 2147483647L) << "a 32-bit address";
}

// The same source gives the same address wherever the checkout lies and
// whatever the build folder is called.
TEST(ErrorAddress, TheSameInEveryCheckout) {
  const long here = ErrorAddressAt("/srv/checkout/src/store/catalogue.cpp", 80);
  EXPECT_EQ(ErrorAddressAt("/home/u/src/vellamor/src/store/catalogue.cpp", 80), here);
  EXPECT_EQ(ErrorAddressAt("src/store/catalogue.cpp", 80), here);
  EXPECT_EQ(here % 10000, 80) << "the line stands in the last four digits";
  EXPECT_NE(ErrorAddressAt("/srv/checkout/src/store/configuration.cpp", 80), here);
  EXPECT_NE(ErrorAddressAt("/srv/checkout/src/store/catalogue.cpp", 81), here);
  EXPECT_EQ(ErrorAddressAt("/home/u/src/vellamor/tools/convert/csv.cpp", 5),
            ErrorAddressAt("/opt/tools/convert/csv.cpp", 5));
}

}  // namespace
}  // namespace vel
