// Arbitrary catalogue files through the file selection's list build.
// Invariants: no crash; every item is 46 characters with three digits of a
// number from 1 to 999; an item numbered 3 or more is listed only when its
// data file exists in the program directory (files of the same names beside
// it, one level up, never count); the free record is not in use; the list
// build opens no file but the catalogue; and the whole file selection, shown
// and left with Esc, leaves every data set file as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "options/select_data_set.h"
#include "platform/core/numeric_value.h"
#include "platform/core/scripted_io.h"
#include "platform/files/file_faults.h"
#include "startup/app_contexts.h"
#include "store/catalogue.h"
#include "store/configuration.h"

namespace {

using namespace vel;
namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

void Touch(const fs::path& p) { std::ofstream(p, std::ios::binary) << "x"; }

// A parent folder with files named like data sets, and the program directory
// inside it with a few data sets of its own.
struct Dirs {
  fs::path parent, home;
  std::string programDir;
  Dirs() {
    std::string tmpl = (fs::temp_directory_path() / "vel-fuzz-catalogue-XXXXXX").string();
    parent = ::mkdtemp(tmpl.data());
    home = parent / "home";
    fs::create_directory(home);
    programDir = home.string() + "/";
    for (const char* name : {"VELLAMOR.004", "VELLAMOR.020", "VELLAMOR.999", "VELLKEY.005"}) Touch(parent / name);
    for (const char* name : {"VELLAMOR.003", "vellamor.010", "VELLAMOR.255", "VELLKEY.004"}) Touch(home / name);
  }
  ~Dirs() {
    std::error_code ec;
    fs::remove_all(parent, ec);
  }
};

Dirs& TheDirs() {
  static Dirs d;
  return d;
}

void CheckList(const CatalogueList& list, const RecordFile& f, const Dirs& d) {
  for (const std::string& item : list.items) {
    Check(item.size() == 46);
    const std::string digits = item.substr(1, 3);
    for (char c : digits) Check(c >= '0' && c <= '9');
    const int number = static_cast<int>(NumericValue(digits));
    Check(number >= 1 && number <= kHighestFileNumber);
    if (number >= 3) Check(FileExists(d.programDir, DataFileNameOf(number)));
  }
  const int64_t records = (FileLength(f) + kCatalogueRecordBytes - 1) / kCatalogueRecordBytes;
  Check(list.freeRecord >= 3 && list.freeRecord <= records + 1);
}

void BuildAndCheck(const Dirs& d) {
  RecordFile f;
  OpenCatalogue(f, d.programDir);
  ClearFileFaults();
  const CatalogueList list = BuildCatalogueList(f, d.programDir, 2);
  Check(FileOpCount(FileOp::Open) == 0);
  CheckList(list, f, d);
  CloseRecordFile(f);
}

void SelectAndEscape(const Dirs& d) {
  ScriptedIo io(3);
  App app;
  app.ui.io = &io;
  app.ui.mouseButtons = 3;
  app.start.programDir = d.programDir;
  io.Type(Key::Char(keys::kEsc));
  SelectDataSet(OptionsOf(app), app.catalogueFileNumber);
  Check(io.ScriptDone());
  Check(app.catalogueFileNumber == 2);
  CloseRecordFile(app.options.catalogueFile);
  for (const fs::path& dir : {d.home, d.parent})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename() != kCatalogueName) Check(fs::file_size(e.path()) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Dirs& d = TheDirs();
  std::ofstream(d.home / kCatalogueName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  BuildAndCheck(d);
  SelectAndEscape(d);
  return 0;
}
