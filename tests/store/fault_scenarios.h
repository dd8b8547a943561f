// The operations that write, as a person does them on the whole program (the
// scripted backend), over a program directory holding a few contacts, and the
// snapshot of that directory's files to compare before, after and faulted.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/environment.h"
#include "platform/core/key.h"
#include "platform/files/random_bytes.h"
#include "platform/core/run_time_error.h"
#include "platform/core/scripted_io.h"
#include "startup/app_state.h"
#include "startup/start_up.h"
#include "support/monkey_checks.h"
#include "support/monkey_data.h"
#include "support/test_keys.h"

namespace vel::test {

struct FaultScenario {
  const char* name;
  std::vector<Key> keys;  // after the title box, from the list
};

// One part of what a person types: a key, or text a character at a time.
struct Typed {
  std::vector<Key> keys;
  Typed(Key k) : keys{k} {}
  Typed(std::string_view text) {
    for (unsigned char c : text) keys.push_back(Key::Char(c));
  }
  Typed(const char* text) : Typed(std::string_view(text)) {}
};

inline std::vector<Key> Keys(std::initializer_list<Typed> parts) {
  std::vector<Key> out;
  for (const Typed& p : parts) out.insert(out.end(), p.keys.begin(), p.keys.end());
  return out;
}

inline std::vector<FaultScenario> FaultScenarios() {
  return {
      {"add a contact", Keys({kIns, "Ann", kEnter, kEnter, "Adams", kF10})},
      {"change a contact", Keys({kDown, kEnter, "Q", kEnter, kEnter, "Z", kF10})},
      {"delete a contact", Keys({kDown, kDel, "Y"})},
      {"change a setting", Keys({kF10, "s", "2", kEsc, kEsc})},
      {"set a data default", Keys({kF10, "d", "Springfield", kEnter, kF10, kEsc})},
      {"create a data set", Keys({kF10, "f", kEnter, "Second book", kEnter, kEsc})},
  };
}

// The files of a program directory by name. The extras file is left out:
// it holds a random UID for every new contact, so no two runs write it
// alike; the extras tests check it.
using DirSnapshot = std::map<std::string, std::string>;

inline DirSnapshot Snapshot(const std::string& dir) {
  DirSnapshot s;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".extras") == 0) continue;
    if (e.is_regular_file()) s[name] = ReadBytes(e.path());
  }
  return s;
}

// The stored contacts of the default data set in a snapshot: each entry's
// name part (unless withNames is false) with the record it names, by record
// number; "damaged" when the key file does not load.
inline std::string ContactsOf(const DirSnapshot& s, bool withNames = true) {
  DataSetOnDisk d;
  auto key = s.find("VELLAMOR.KEY");
  if (key != s.end() && !ParseKeyFile(key->second, d.keys)) return "damaged";
  if (auto data = s.find("VELLAMOR.DAT"); data != s.end()) d.data = data->second;
  std::map<int, std::string> records;
  for (int i = 1; i <= kMaxNames; ++i)
    if (!EntryIsFree(d.keys, i)) records[RecordNumberOf(d.keys, i)] = (withNames ? std::string(d.keys.NamePart(i)) + "|" : "") + RecordOf(d, i);
  std::string all;
  for (const auto& [n, bytes] : records) all += std::to_string(n) + ": " + bytes + "\n";
  return all;
}

// The room left for new contacts in a snapshot's default data set: free
// entries, and record numbers that no entry holds and whose record holds no
// contact (ReserveNew's rule). Records a kill left unnamed would lower it.
inline std::string FreeRoomOf(const DirSnapshot& s) {
  KeyList keys;
  auto key = s.find("VELLAMOR.KEY");
  if (key != s.end() && !ParseKeyFile(key->second, keys)) return "damaged";
  std::string data;
  if (auto d = s.find("VELLAMOR.DAT"); d != s.end()) data = d->second;
  const auto held = HeldRecords(keys);
  int entries = 0, records = 0;
  for (int i = 2; i <= kMaxNames; ++i) entries += EntryIsFree(keys, i) ? 1 : 0;
  for (int r = 2; r <= kMaxNames; ++r) {
    ContactRecord rec;
    rec.bytes.fill('\0');
    const size_t at = static_cast<size_t>(r - 1) * kRecordBytes;
    if (at < data.size()) data.copy(rec.bytes.data(), std::min<size_t>(kRecordBytes, data.size() - at), at);
    records += !held[static_cast<size_t>(r)] && RecordIsBlank(rec) ? 1 : 0;
  }
  return std::to_string(entries) + " free entries, " + std::to_string(records) + " free records";
}

// Hidden files in dir: temporary files a save left.
inline std::string HiddenFilesIn(const std::string& dir) {
  std::string names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') names += e.path().filename().string() + " ";
  return names;
}

struct ProgramRun {
  int status = -1;
  int errorNumber = 0;  // shown in the error window; 0 when none was
  std::string screen;
};

// The whole program once, in dir, with the keys (the title box ended first;
// Esc enough times to leave whatever stands open).
inline ProgramRun RunProgramWith(const std::string& dir, const std::vector<Key>& keys) {
  auto io = std::make_unique<ScriptedIo>();
  auto app = std::make_unique<App>();
  app->ui.io = io.get();
  // The same UIDs in every run: a faulty run's files compare with a clean
  // one's. Only for this run: later tests in the process (two copies forked
  // from it) must draw UIDs of their own.
  RepeatRandomBytes(1);
  struct SystemBytesAfter {
    ~SystemBytesAfter() { UseSystemRandomBytes(); }
  } systemBytesAfter;
  io->Type(Key::Char(' '));
  for (Key k : keys) io->Type(k);
  for (int i = 0; i < 8; ++i) io->Type(Key::Char(keys::kEsc));
  Environment env;
  env.variables["VELLAMOR_HOME"] = dir;
  ProgramRun run;
  run.status = RunStartUp(*app, "/NOTSR", env);
  run.screen = io->screen.Dump();
  const std::string row = io->screen.RowText(12);
  if (row.find("Error#") != std::string::npos) run.errorNumber = std::atoi(row.substr(23, 6).c_str());
  return run;
}

// A program directory with a few contacts that the program has opened once.
inline void PrepareProgramDir(const std::string& dir) {
  MonkeyDice dice(7);
  const StartingFiles files = OwnDataSet(dice, 5);
  WriteBytes(dir + "VELLAMOR.KEY", files.keyBytes);
  WriteBytes(dir + "VELLAMOR.DAT", files.dataBytes);
  RunProgramWith(dir, {});
}

}  // namespace vel::test
