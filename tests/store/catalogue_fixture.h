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

namespace vel::test {

struct ProgramDirFixture {
  std::filesystem::path root;
  std::string dir;  // ends in "/"

  ProgramDirFixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vel-catalogue-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    dir = root.string() + "/";
  }
  ~ProgramDirFixture() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  ProgramDirFixture(const ProgramDirFixture&) = delete;
  ProgramDirFixture& operator=(const ProgramDirFixture&) = delete;

  std::string Path(const std::string& name) const { return dir + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::uintmax_t Size(const std::string& name) const { return std::filesystem::file_size(Path(name)); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }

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
