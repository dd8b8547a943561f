// Scenario fixture for the name details form and the deletion: an App on the
// scripted backend with a data set of its own in a fresh directory, opened as
// an activation opens it, and the configuration read from the same place.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/cp437.h"
#include "startup/app_contexts.h"
#include "store/config_record.h"
#include "store/configuration.h"
#include "store/data_set.h"
#include "support/scripted_app.h"

namespace vel::test {

struct DataSetFixture {
  ScriptedApp a;
  std::filesystem::path root;
  std::string dir;  // ends in "/"

  explicit DataSetFixture(int mouseButtons = 3) : a(mouseButtons) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vel-form-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    dir = root.string() + "/";
    a.app.loop.configFileName = dir + "VELLAMOR.CFG";
    OpenDataSet(a.app.data, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY");
    LoadConfiguration(a.app.config, a.app.loop.configFileName, a.app.ui);
  }
  ~DataSetFixture() {
    CloseDataSet(a.app.data);
    CloseConfiguration(a.app.config);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  DataSetFixture(const DataSetFixture&) = delete;
  DataSetFixture& operator=(const DataSetFixture&) = delete;

  App& app() { return a.app; }
  ScriptedIo& io() { return a.io; }
  KeyList& keys() { return a.app.data.keys; }
  void SetSwitch(int offset, char value) { a.app.config.record.bytes[offset] = value; }
  void SetDefault(ConfigField f, const std::string& value) { SetField(a.app.config.record, f, value); }

  // Stores a contact through the store, as the form's F10 would.
  void AddContact(const std::string& first, const std::string& last, const std::string& phone1 = "") {
    int slot = 0, record = 0;
    ASSERT_TRUE(ReserveNew(a.app.data, slot, record));
    ClearRecord(a.app.data.record);
    SetField(a.app.data.record, Field::FirstName, first);
    SetField(a.app.data.record, Field::LastName, last);
    SetField(a.app.data.record, Field::Phone1, phone1);
    ASSERT_EQ(StoreContact(a.app.data, slot, record), StoreOutcome::Stored);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string KeyFile() const { return Read("VELLAMOR.KEY"); }
  std::string DataFile() const { return Read("VELLAMOR.DAT"); }
  // Record n (1-based) of the data file as it stands on disk.
  std::string RecordOnDisk(int n) const {
    return DataFile().substr(static_cast<size_t>(n - 1) * kRecordBytes, kRecordBytes);
  }
  // The stored field of a record on disk, trailing blanks included.
  std::string FieldOnDisk(int n, Field f) const {
    return RecordOnDisk(n).substr(PlaceOf(f).offset, PlaceOf(f).width);
  }
  std::string NamePart(int i) const { return std::string(a.app.data.keys.NamePart(i)); }

  // Columns from..to of a row of the screen as last presented (what the user
  // saw while the program waited), as UTF-8.
  std::string Shown(int row, int from = 1, int to = 80) const {
    return cp437::ToUtf8(a.io.presented.RowText(row).substr(from - 1, to - from + 1));
  }
  uint8_t ShownAttr(int row, int column) const { return a.io.presented.AttrAt(row, column); }
  int Bells() const {
    int n = 0;
    for (const auto& s : a.io.sounds) n += s.kind == SoundEvent::BellKind;
    return n;
  }
};

}  // namespace vel::test
