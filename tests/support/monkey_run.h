// One monkey script: a fresh program directory with a starting data set, the
// whole program (start-up and main loop) on a scripted backend that chooses
// each next key or press when the program waits, by the screen it shows; the
// data sets checked at every visit of the list and at the end.
#pragma once
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/environment.h"
#include "platform/files/file_faults.h"
#include "platform/files/files.h"
#include "platform/core/scripted_io.h"
#include "startup/app_state.h"
#include "startup/start_up.h"
#include "support/monkey_checks.h"
#include "support/monkey_data.h"
#include "support/monkey_dice.h"
#include "support/monkey_screens.h"
#include "support/test_keys.h"

namespace vel::test {

// Thrown through the program when a check fails or time runs away; not a
// std::exception, so that nothing on the way takes it for its own.
struct MonkeyAbort {};

inline constexpr int kMaxStartsPerScript = 20;

struct MonkeyTotals {
  int64_t scripts = 0, starts = 0, moves = 0, checkpoints = 0, added = 0, removed = 0;
  int64_t faultsArmed = 0, failuresShown = 0;
  std::bitset<static_cast<size_t>(MonkeyScreen::kCount)> screens;
  std::vector<std::string> faults;  // each with the script's seed and starting data
};

struct KnownDataSet {
  std::string dataPath;
  bool foreign = false;
  ContactBag bag;
  std::string keyBytes, dataBytes;  // as at the last visit: unchanged files need no new look
  KeyList keys;
};

struct MonkeyRun {
  MonkeyDice& dice;
  MonkeyTotals& totals;
  App* app = nullptr;
  std::string home, label;
  int movesLeft = 0, endingMoves = 0;
  int64_t timeLimitMs = 0;
  std::map<std::string, KnownDataSet> known;  // by key file
  std::vector<std::string> faults;
  bool aborted = false;

  MonkeyRun(MonkeyDice& d, MonkeyTotals& t) : dice(d), totals(t) {}
  void Fault(const std::string& what) { faults.push_back(label + ": " + what); }
};

// A visit of one data set: rules, the memory against the disk, the change.
// current: the data set the program has open, which may have changed by one
// step; checkMemory: its list in memory must be the one on disk.
inline void CheckDataSet(MonkeyRun& run, const std::string& keyPath, KnownDataSet& ds, bool current,
                         bool checkMemory) {
  std::string keyBytes = std::filesystem::exists(keyPath) ? ReadBytes(keyPath) : std::string();
  std::string dataBytes = std::filesystem::exists(ds.dataPath) ? ReadBytes(ds.dataPath) : std::string();
  if (!ds.keyBytes.empty() && keyBytes == ds.keyBytes && dataBytes == ds.dataBytes) {
    if (checkMemory && ds.keys.block != run.app->data.keys.block)
      run.Fault("the key list in memory is not the one on disk");
    return;
  }
  ds.keyBytes = std::move(keyBytes);
  ds.dataBytes = std::move(dataBytes);
  const DataSetOnDisk d = ReadDataSet(keyPath, ds.dataPath);
  ds.keys = d.keys;
  if (d.keyFound && !d.keyLoads) return run.Fault(keyPath + " does not load");
  if (d.data.size() > static_cast<size_t>(kMaxNames) * kRecordBytes) run.Fault(ds.dataPath + " past record 800");
  if (!ds.foreign) {
    std::vector<std::string> ruleFaults;
    CheckOwnRules(d, ruleFaults);
    for (const std::string& f : ruleFaults) run.Fault(keyPath + ": " + f);
  }
  if (checkMemory && d.keyFound && d.keys.block != run.app->data.keys.block)
    run.Fault("the key list in memory is not the one on disk");
  const ContactBag bag = BagOf(d);
  int removed = 0, added = 0;
  BagChange(ds.bag, bag, removed, added);
  if (!current && (removed || added)) run.Fault(keyPath + " changed while another data set was open");
  if (removed > 1 || added > 1)
    run.Fault(keyPath + ": " + std::to_string(removed) + " contacts lost and " + std::to_string(added) +
              " new in one step");
  run.totals.added += added;
  run.totals.removed += removed;
  ds.bag = bag;
}

enum class Visit { List, End, AfterFailure };

// At the list: the open data set may have changed by one step. At the end of
// the program: nothing may have changed since. After a failure the program
// did not handle: the operation it failed in may have left its one step.
inline void Checkpoint(MonkeyRun& run, Visit visit) {
  ++run.totals.checkpoints;
  const DataSet& data = run.app->data;
  if (visit != Visit::End && !data.keyFileName.empty() && !run.known.count(data.keyFileName)) {
    KnownDataSet fresh{data.dataFileName, false, {}, {}, {}, {}};
    run.known.emplace(data.keyFileName, fresh);
  }
  for (auto& [key, ds] : run.known) {
    const bool current = visit != Visit::End && key == data.keyFileName;
    CheckDataSet(run, key, ds, current, current && visit == Visit::List);
  }
}

inline Key KeyForMove(Move m, MonkeyScreen s, MonkeyDice& dice) {
  const std::string_view hot = HotLetters(s);
  if (m == Move::Letter && !hot.empty() && !dice.OneIn(3))
    return Key::Char(static_cast<uint8_t>(hot[dice.Below(static_cast<int>(hot.size()))]));
  static constexpr uint8_t kExt[] = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kPgUp, keys::kPgDn,
                                     keys::kHome, keys::kEnd, keys::kIns, keys::kDel, keys::kF10, keys::kShiftF10};
  switch (m) {
    case Move::Esc: return Key::Char(keys::kEsc);
    case Move::Enter: return Key::Char(keys::kEnter);
    case Move::Tab: return Key::Char(keys::kTab);
    case Move::Backspace: return Key::Char(keys::kBackspace);
    case Move::Letter: return Key::Char(static_cast<uint8_t>((dice.OneIn(2) ? 'A' : 'a') + dice.Below(26)));
    case Move::Digit: return Key::Char(static_cast<uint8_t>('0' + dice.Below(10)));
    case Move::Space: return Key::Char(' ');
    case Move::Yes: return Key::Char(dice.OneIn(2) ? 'Y' : 'y');
    case Move::No: return Key::Char(dice.OneIn(2) ? 'N' : 'n');
    case Move::AnyByte:  // now and then a character that code page 437 lacks
      return dice.OneIn(16) ? Key::NotInCodePage() : Key::Char(static_cast<uint8_t>(1 + dice.Below(255)));
    default: return Key::Ext(kExt[static_cast<int>(m) - static_cast<int>(Move::Up)]);
  }
}

inline Move ChooseMove(MonkeyScreen s, MonkeyDice& dice) {
  const MoveWeights w = WeightsFor(s);
  int total = 0;
  for (int x : w) total += x;
  int pick = dice.Below(total);
  for (size_t i = 0; i < w.size(); ++i) {
    if (pick < w[i]) return static_cast<Move>(i);
    pick -= w[i];
  }
  return Move::Enter;
}

inline void TypeMove(ScriptedIo& io, Move m, MonkeyScreen s, MonkeyDice& dice) {
  const bool inWindows = !dice.OneIn(4);  // most presses land on the windows
  const int row = inWindows ? 6 + dice.Below(17) : 1 + dice.Below(25);
  const int column = inWindows ? 15 + dice.Below(56) : 1 + dice.Below(80);
  switch (m) {
    case Move::Click: io.Click(row, column); break;
    case Move::DoubleClick: io.DoubleClick(row, column); break;
    case Move::RightClick: io.RightClick(row, column); break;
    default: io.Type(KeyForMove(m, s, dice));
  }
}

// The next key or press, when the program waits with the script used up.
inline void NextMove(MonkeyRun& run, ScriptedIo& io) {
  const MonkeyScreen s = IdentifyScreen(io.screen);
  run.totals.screens.set(static_cast<size_t>(s));
  if (s == MonkeyScreen::List) Checkpoint(run, Visit::List);
  if (run.movesLeft > 0 && !run.dice.Spent()) {
    --run.movesLeft;
    ++run.totals.moves;
    TypeMove(io, ChooseMove(s, run.dice), s, run.dice);
    return;
  }
  // The script is over: leave every screen as a person would.
  if (++run.endingMoves > 400) {
    run.Fault("the program does not end: " + std::string(kMonkeyScreenNames[static_cast<size_t>(s)]));
    throw MonkeyAbort{};
  }
  static constexpr Key kLeaving[] = {kEsc, kEsc, Key::Char('N'), kEnter};
  io.Type(kLeaving[run.endingMoves % 4]);
}

class MonkeyIo : public ScriptedIo {
 public:
  MonkeyIo(MonkeyRun& run, int mouseButtons) : ScriptedIo(mouseButtons), run_(run) {}

 protected:
  void Pump(int64_t waitMs, WaitKind kind) override {
    if (run_.aborted) throw MonkeyAbort{};
    if (NowMs() > run_.timeLimitMs) {
      run_.aborted = true;
      run_.Fault("virtual time past " + std::to_string(run_.timeLimitMs / 1000) + " s: a hang");
      throw MonkeyAbort{};
    }
    try {
      if (waitMs != 0 && kind != WaitKind::Pause && ScriptDone()) NextMove(run_, *this);
    } catch (const MonkeyAbort&) {
      run_.aborted = true;
      throw;
    }
    ScriptedIo::Pump(waitMs, kind);
  }

 private:
  MonkeyRun& run_;
};

// Names in dir (not recursive), to see that nothing is written beside it.
inline std::set<std::string> NamesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

struct MonkeyDir {
  std::filesystem::path root;
  MonkeyDir() {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() / ("vel-monkey-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root / "home");
    WriteBytes(root / "lpt1", "");
  }
  ~MonkeyDir() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Home() const { return (root / "home").string() + "/"; }
};

// One failing call of the file layer for a script (err 0: none).
struct MonkeyFault {
  FileOp op = FileOp::Write;
  int nth = 0;
  int err = 0;
};

inline MonkeyFault RandomFault(MonkeyDice& dice) {
  static constexpr FileOp kOps[] = {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Rename};
  static constexpr int kErrs[] = {ENOSPC, EIO, EACCES};
  MonkeyFault f;
  f.op = kOps[dice.Below(4)];
  f.nth = 1 + dice.Below(f.op == FileOp::Open ? 12 : 6);
  f.err = kErrs[dice.Below(3)];
  return f;
}

// Whether the program ended in the error window because of the armed fault,
// with the number of its error. A wrong number is a fault of its own.
inline bool FailedAsArmed(MonkeyRun& run, const MonkeyFault& f, const TextScreen& screen) {
  if (f.err == 0 || FileOpCount(f.op) < f.nth) return false;
  const std::string row = screen.RowText(12);
  if (row.find("Error#") == std::string::npos) return false;
  ++run.totals.failuresShown;
  const int shown = std::atoi(row.substr(23, 6).c_str());
  if (shown != SystemErrorNumber(f.err))
    run.Fault("error " + std::to_string(shown) + " shown for errno " + std::to_string(f.err));
  return true;
}

// Runs one script of `moves` moves; its faults go to totals.faults.
inline void RunMonkeyScript(MonkeyDice& dice, int moves, MonkeyTotals& totals, const std::string& label,
                            StartingData kind, MonkeyFault fault = {}) {
  MonkeyDir dir;
  // The printers: one that takes everything, one that is never ready.
  setenv("VELLAMOR_LPT1", (dir.root / "lpt1").c_str(), 1);
  setenv("VELLAMOR_LPT2", (dir.root / "no-such-dir" / "lpt2").c_str(), 1);
  const bool numbered = dice.OneIn(4);
  // Now and then no mouse, or the options for no mouse and black and white.
  const bool withoutMouse = dice.OneIn(6);
  std::string tail = numbered ? "/FILEID=5" : "";
  if (dice.OneIn(6)) tail += " /NOMOUSE";
  if (dice.OneIn(6)) tail += " /MONO";
  const std::string keyPath = dir.Home() + (numbered ? "VELLKEYS.005" : "VELLAMOR.KEY");
  const std::string dataPath = dir.Home() + (numbered ? "VELLDATA.005" : "VELLAMOR.DAT");
  const StartingFiles files = MakeStartingData(kind, dice);
  if (!files.keyBytes.empty()) WriteBytes(keyPath, files.keyBytes);
  if (!files.dataBytes.empty()) WriteBytes(dataPath, files.dataBytes);

  MonkeyRun run(dice, totals);
  run.home = dir.Home();
  run.label = label + " (" + kStartingDataNames[static_cast<int>(kind)] + (tail.empty() ? "" : ", " + tail) + (withoutMouse ? ", no mouse" : "") + ")";
  run.movesLeft = moves;
  run.timeLimitMs = 600'000 + int64_t{moves} * 60'000;
  KnownDataSet start{dataPath, kind == StartingData::Foreign, {}, {}, {}, {}};
  start.bag = BagOf(ReadDataSet(keyPath, dataPath));
  run.known.emplace(keyPath, start);
  const std::set<std::string> besideBefore = NamesIn(dir.root);

  // A person who leaves early starts the program again on the same files,
  // until the script's moves are used: what was stored must still be there.
  Environment env;
  env.variables["VELLAMOR_HOME"] = dir.Home();
  ClearFileFaults();
  if (fault.err != 0) {
    InjectFileFault(fault.op, fault.nth, fault.err);
    ++totals.faultsArmed;
  }
  for (int start = 0; start < kMaxStartsPerScript && !run.aborted; ++start) {
    auto io = std::make_unique<MonkeyIo>(run, withoutMouse ? 0 : 3);
    auto app = std::make_unique<App>();
    app->ui.io = io.get();
    run.app = app.get();
    const int status = RunStartUp(*app, tail, env);
    ++totals.starts;
    if (run.aborted) break;
    if (status != 0 && FailedAsArmed(run, fault, io->screen)) {
      Checkpoint(run, Visit::AfterFailure);
      fault.err = 0;  // the disk is well again: the next start must find everything
    } else {
      if (status != 0) run.Fault("ended with status " + std::to_string(status) + ":\n" + io->screen.Dump());
      Checkpoint(run, Visit::End);
    }
    if (run.movesLeft <= 0 || dice.Spent() || !run.faults.empty()) break;
    run.endingMoves = 0;
  }
  ClearFileFaults();
  ++totals.scripts;
  if (NamesIn(dir.root) != besideBefore) run.Fault("a file was written beside the program directory");
  totals.faults.insert(totals.faults.end(), run.faults.begin(), run.faults.end());
}

}  // namespace vel::test
