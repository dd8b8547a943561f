// A fresh program directory for catalogue tests, with helpers to lay out
// and read back the catalogue and the data set files in it.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/catalogue.h"
#include "support/temp_dir.h"

namespace vel::test {

struct ProgramDirFixture : TempDir {
  const std::string& dir = path;  // ends in "/"

  ProgramDirFixture() : TempDir("vel-catalogue") {}

  // Catalogue records of the form the program writes.
  static std::string Record(const std::string& description, const std::string& number, char flag = 'Y') {
    std::string r = description;
    r.resize(kDescriptionWidth, ' ');
    r += number;
    r += flag;
    r.resize(kCatalogueRecordBytes, ' ');
    return r;
  }
  static std::string FixedRecords() {
    return Record("** Create a NEW File **", "001") + Record("Default File", "002");
  }
  // Record n (1-based) of the catalogue as it stands.
  std::string CatalogueRecordBytes(int n) const {
    return Read(kCatalogueName).substr(static_cast<size_t>(n - 1) * kCatalogueRecordBytes, kCatalogueRecordBytes);
  }
};

}  // namespace vel::test
