#include "store/internal/save_journal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "store/bulk_import.h"
#include "store/internal/first_record.h"
#include "store/internal/records_set_aside.h"

namespace vel {

namespace {
constexpr size_t kJournalBytes = 256;
constexpr size_t kBitmapBytes = (kMaxNames + 1 + 7) / 8;

// What record 1 held before the journal took it, to be put back after.
struct FirstBefore {
  char kind = 'Z';  // 'Z' 0x00 bytes, 'B' blanks, 'T' the told mark
  uint64_t told = 0;
};

void PutBits(std::string& out, const std::bitset<kMaxNames + 1>& bits) {
  for (size_t byte = 0; byte < kBitmapBytes; ++byte) {
    unsigned char v = 0;
    for (size_t b = 0; b < 8 && byte * 8 + b <= kMaxNames; ++b)
      if (bits[byte * 8 + b]) v |= static_cast<unsigned char>(1u << b);
    out.push_back(static_cast<char>(v));
  }
}

std::bitset<kMaxNames + 1> GetBits(std::string_view in, size_t at) {
  std::bitset<kMaxNames + 1> bits;
  for (size_t i = 0; i <= kMaxNames; ++i)
    if (static_cast<unsigned char>(in[at + i / 8]) & (1u << (i % 8))) bits[i] = true;
  return bits;
}

std::string Encode(const SaveJournal& j, const FirstBefore& first) {
  std::string p;
  p.push_back(static_cast<char>(j.kind));
  PutNumber(p, j.keyBefore, 8);
  PutNumber(p, j.keyAfter, 8);
  PutNumber(p, j.recordAfter, 8);
  PutNumber(p, static_cast<uint64_t>(j.dataLengthBefore), 8);
  PutNumber(p, static_cast<uint64_t>(j.slot), 2);
  PutNumber(p, static_cast<uint64_t>(j.record), 2);
  const bool change = j.kind == SaveKind::Change;
  PutBits(p, change ? j.changed : j.freeBefore);
  PutBits(p, change ? j.deleted : j.zeroBefore);
  p.push_back(first.kind);
  PutNumber(p, first.told, 8);
  p.resize(kJournalBytes, '\0');
  return p;
}

void Decode(std::string_view p, SaveJournal& j, FirstBefore& first) {
  j.kind = static_cast<SaveKind>(p[0]);
  j.keyBefore = GetNumber(p, 1, 8);
  j.keyAfter = GetNumber(p, 9, 8);
  j.recordAfter = GetNumber(p, 17, 8);
  j.dataLengthBefore = static_cast<int64_t>(GetNumber(p, 25, 8));
  j.slot = static_cast<int>(GetNumber(p, 33, 2));
  j.record = static_cast<int>(GetNumber(p, 35, 2));
  const bool change = j.kind == SaveKind::Change;
  (change ? j.changed : j.freeBefore) = GetBits(p, 37);
  (change ? j.deleted : j.zeroBefore) = GetBits(p, 37 + kBitmapBytes);
  first.kind = p[37 + 2 * kBitmapBytes];
  first.told = GetNumber(p, 38 + 2 * kBitmapBytes, 8);
}

bool ReadJournal(DataSet& ds, SaveJournal& j, FirstBefore& first) {
  const FirstRecord f = ReadFirstRecord(ds);
  std::string_view payload;
  if (f.use != FirstRecordUse::Journal || !StampedPayload(f.bytes, 'J', kJournalBytes, payload)) return false;
  Decode(payload, j, first);
  return true;
}

// Record 1 as it was before the journal: the told mark, blanks or 0x00.
void PutFirstBack(DataSet& ds, const FirstBefore& first) {
  ContactRecord r;
  if (first.kind == 'T') {
    std::string told;
    PutNumber(told, first.told, 8);
    r = StampedRecord('T', told);
  } else if (first.kind == 'Z') {
    r.bytes.fill('\0');
  }
  WriteFirstRecord(ds, r);
}

int64_t RecordEnd(int r) { return int64_t(r) * kRecordBytes; }

// The key list of a key file's bytes (empty when there is none).
bool KeysOf(bool found, const std::string& bytes, KeyList& keys) {
  KeyListClear(keys);
  return !found || ParseKeyFile(bytes, keys);
}

// The store's key file, made again from the key file before it and the
// record it wrote; written when it comes out as the save would have.
bool FinishStore(DataSet& ds, const SaveJournal& j, bool found, const std::string& bytes) {
  if (j.slot < 1 || j.slot > kMaxNames || j.record < 2 || j.record > kMaxNames) return false;
  ContactRecord rec;
  const bool whole = ReadRecordAt(ds.dataFile, j.record, rec.bytes.data());
  if (!whole || RecordHash(rec) != j.recordAfter) return false;
  KeyList keys;
  if (!KeysOf(found, bytes, keys)) return false;
  PutKeyEntry(keys, j.slot, BuildNamePart(rec), GetField(rec, Field::Phone1), j.record);
  SortKeyList(keys);
  const std::string image = KeyFileImage(keys);
  if (KeyFileHash(true, image) != j.keyAfter) return false;
  ReplaceFileAtomically(ds.keyFileName, image);
  return true;
}

// The records a deletion or a bulk change removed from the key list blanked
// as the save would have (Reserved kept), unless a key entry names one (again).
void FinishDeletions(DataSet& ds, const std::bitset<kMaxNames + 1>& deleted, bool found, const std::string& bytes) {
  KeyList keys;
  if (!KeysOf(found, bytes, keys)) return;
  const auto held = HeldRecords(keys);
  for (int r = 2; r <= kMaxNames; ++r) {
    if (!deleted[size_t(r)] || held[size_t(r)]) continue;
    ContactRecord rec;
    const bool whole = ReadRecordAt(ds.dataFile, r, rec.bytes.data());
    ContactRecord blanked = rec;
    ClearRecord(blanked);
    if (whole && blanked.bytes == rec.bytes) continue;
    WriteRecordAt(ds.dataFile, r, blanked.bytes.data());
  }
}

std::bitset<kMaxNames + 1> DeletedBy(const SaveJournal& j) {
  if (j.kind == SaveKind::Change) return j.deleted;
  std::bitset<kMaxNames + 1> one;
  if (j.kind == SaveKind::Delete && j.record >= 2 && j.record <= kMaxNames) one[size_t(j.record)] = true;
  return one;
}

// The records the save wrote for new contacts free again, as they were, and
// the data file its old length; a record a key entry names is not touched.
void Undo(DataSet& ds, const SaveJournal& j, bool found, const std::string& bytes) {
  KeyList keys;
  if (!KeysOf(found, bytes, keys)) return;
  const auto held = HeldRecords(keys);
  ContactRecord blank, zeros;
  zeros.bytes.fill('\0');
  for (int r = 2; r <= kMaxNames; ++r) {
    if (!j.freeBefore[size_t(r)] || held[size_t(r)] || RecordEnd(r) > j.dataLengthBefore) continue;
    WriteRecordAt(ds.dataFile, r, (j.zeroBefore[size_t(r)] ? zeros : blank).bytes.data());
  }
  // Past the old end only this save wrote (it held the lock): cut back, a
  // record there reads as 0x00 again, as it did before.
  if (j.dataLengthBefore >= 0 && FileLength(ds.dataFile) > j.dataLengthBefore)
    TruncateFile(ds.dataFile, j.dataLengthBefore);
}
}  // namespace

uint64_t KeyFileHash(bool found, std::string_view bytes) { return found ? Fingerprint(bytes) | 1 : 0; }

uint64_t RecordHash(const ContactRecord& r) { return Fingerprint({r.bytes.data(), r.bytes.size()}); }

SaveJournal JournalOf(DataSet& ds, SaveKind kind, const KeyList& after) {
  return JournalOf(ds, kind, KeyFileImage(after));
}

SaveJournal JournalOf(DataSet& ds, SaveKind kind, std::string_view keyFileAfter) {
  SaveJournal j;
  j.kind = kind;
  j.keyBefore = KeyFileHash(ds.keyFileFound, ds.keyFileSeen);
  j.keyAfter = KeyFileHash(true, keyFileAfter);
  j.dataLengthBefore = FileLength(ds.dataFile);
  return j;
}

namespace {
// Whether every byte of the record is 0x00 (past the end of its file): eight
// bytes are tested at once, as an import tests every record it writes.
bool AllZero(const ContactRecord& r) {
  uint64_t any = 0;
  size_t at = 0;
  for (uint64_t eight = 0; at + sizeof eight <= r.bytes.size(); at += sizeof eight) {
    std::memcpy(&eight, r.bytes.data() + at, sizeof eight);
    any |= eight;
  }
  for (; at < r.bytes.size(); ++at) any |= static_cast<unsigned char>(r.bytes[at]);
  return any == 0;
}
}  // namespace

void NoteWrittenRecord(SaveJournal& j, int r, const ContactRecord& before) {
  if (r < 1 || r > kMaxNames || !RecordIsBlank(before)) return;
  j.freeBefore[size_t(r)] = true;
  j.zeroBefore[size_t(r)] = AllZero(before);
}

namespace {
// Writes the journal as record 1, flushed when flush is set; false when
// record 1 is not free for it. A failure puts record 1 back as it can.
bool WriteSaveJournal(DataSet& ds, const SaveJournal& j, bool flush) {
  const FirstRecord f = ReadFirstRecord(ds);
  FirstBefore first;
  if (f.use == FirstRecordUse::Taken) return false;
  if (f.use == FirstRecordUse::Told) first = {'T', f.told};
  if (f.use == FirstRecordUse::Free) first.kind = f.zeros ? 'Z' : 'B';
  try {
    WriteFirstRecord(ds, StampedRecord('J', Encode(j, first)));
    if (flush) FlushRecordFile(ds.dataFile);
  } catch (const RunTimeError&) {
    // Nothing of the save is written yet: record 1 as it was, if the disk lets.
    try {
      PutFirstBack(ds, first);
    } catch (const RunTimeError&) {
    }
    throw;
  }
  return true;
}
}  // namespace

bool BeginSaveJournal(DataSet& ds, const SaveJournal& j) {
  DropBegunImportJournal(ds);  // this save's journal takes record 1 instead
  return WriteSaveJournal(ds, j, true);
}

bool BeginImportJournalFlushedLater(DataSet& ds, const SaveJournal& j) {
  DropBegunImportJournal(ds);
  if (!WriteSaveJournal(ds, j, false)) return false;
  ds.journalFlush = std::make_unique<PendingFlush>(ds.dataFile);
  ds.importJournalBegun = true;
  return true;
}

void FinishJournalFlush(DataSet& ds) {
  if (ds.journalFlush == nullptr) return;
  const std::unique_ptr<PendingFlush> flush = std::move(ds.journalFlush);
  flush->Finish();
}

void DropBegunImportJournal(DataSet& ds) noexcept {
  ds.journalFlush.reset();  // waited for, its failure unsaid: the journal goes
  if (!ds.importJournalBegun) return;
  ds.importJournalBegun = false;
  SaveJournal j;
  FirstBefore first;
  try {
    if (!ReadJournal(ds, j, first)) return;
    if (j.dataLengthBefore >= 0 && FileLength(ds.dataFile) > j.dataLengthBefore)
      TruncateFile(ds.dataFile, j.dataLengthBefore);
    if (FileLength(ds.dataFile) >= RecordEnd(1)) PutFirstBack(ds, first);
  } catch (const RunTimeError&) {
    // The next copy to take the lock finds the journal and undoes nothing.
  }
}

void EndSaveJournal(DataSet& ds) noexcept {
  SaveJournal j;
  FirstBefore first;
  try {
    if (ReadJournal(ds, j, first)) PutFirstBack(ds, first);
  } catch (const RunTimeError&) {
    // The save is whole; the next copy to take the lock clears the record.
  }
}

namespace {
void Recover(DataSet& ds, bool finishStores) {
  SaveJournal j;
  FirstBefore first;
  if (ReadJournal(ds, j, first)) {
    std::string bytes;
    const bool found = ReadFileHead(ds.keyFileName, kKeyFileBytes, bytes);
    const uint64_t now = KeyFileHash(found, bytes);
    if (now == j.keyAfter) {
      FinishDeletions(ds, DeletedBy(j), found, bytes);
    } else if (now == j.keyBefore) {
      // A bulk change is undone: its old records back, then as any undo.
      if (j.kind == SaveKind::Change) PutAsideRecordsBack(ds, j);
      const bool finished = finishStores && j.kind == SaveKind::Store && FinishStore(ds, j, found, bytes);
      if (!finished) Undo(ds, j, found, bytes);
    }
    // Finished, undone or neither: no record set aside stays behind.
    if (j.kind == SaveKind::Change) DropAsideRecords(ds, j);
    FlushRecordFile(ds.dataFile);
    // The undo may have cut the file before record 1 ended: nothing to put back.
    if (FileLength(ds.dataFile) >= RecordEnd(1)) PutFirstBack(ds, first);
  }
}
// The data file of a key file's name ("VELLAMOR.KEY", "VELLKEYS.nnn",
// "VELLKEY.nnn", without regard to case); empty for any other name.
std::string DataFileOfKey(std::string key) {
  for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (key == "VELLAMOR.KEY") return "VELLAMOR.DAT";
  if (key.size() == 12 && key.rfind("VELLKEYS.", 0) == 0) return "VELLDATA." + key.substr(9);
  if (key.size() == 11 && key.rfind("VELLKEY.", 0) == 0) return "VELLAMOR." + key.substr(8);
  return {};
}

// Leftovers of the other data sets in the directory (a kill while the
// catalogue created one): removed for each that no copy is changing now.
void SweepOtherDataSets(const std::string& ownKeyFile, const std::vector<std::string>& leftovers) {
  const size_t cut = ownKeyFile.rfind('/') + 1;
  const std::string dir = ownKeyFile.substr(0, cut), own = DataFileOfKey(ownKeyFile.substr(cut));
  for (const std::string& key : leftovers) {
    const std::string data = DataFileOfKey(key);
    if (data.empty() || data == own) continue;
    try {
      RecordFile f;
      if (FileExists(dir, data)) {
        OpenRecordFile(f, dir + data, kRecordBytes);
        if (!TryLockExclusive(f)) continue;  // its save is running
      }
      RemoveLeftoverTemporaries(dir + key);
    } catch (const RunTimeError&) {
      // Another user's data set, say: its own opening cleans up.
    }
  }
}
}  // namespace

namespace {
std::string Upper(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name;
}

std::string FolderOfKeyFile(const DataSet& ds) { return ds.keyFileName.substr(0, ds.keyFileName.rfind('/') + 1); }

// The files of this data set that have temporaries of a killed replace
// beside them (among the names of the folder that have any): the key
// file, and the files named after the data file (its extras file, the
// converter's sync states), all replaced under the data file's lock.
std::vector<std::string> OwnLeftovers(const DataSet& ds, const std::vector<std::string>& leftovers) {
  const std::string dir = FolderOfKeyFile(ds), key = Upper(ds.keyFileName.substr(dir.size()));
  const std::string namedAfterData = Upper(ds.dataFileName.substr(ds.dataFileName.rfind('/') + 1)) + ".";
  std::vector<std::string> own;
  for (const std::string& name : leftovers) {
    const std::string upper = Upper(name);
    if (upper == key || upper.rfind(namedAfterData, 0) == 0) own.push_back(dir + name);
  }
  return own;
}
}  // namespace

void RecoverUnfinishedSave(DataSet& ds) {
  Recover(ds, true);
  // The folder is listed once for this data set's leftovers and the others'.
  const std::vector<std::string> leftovers = NamesWithLeftoverTemporaries(FolderOfKeyFile(ds));
  for (const std::string& name : OwnLeftovers(ds, leftovers)) RemoveLeftoverTemporaries(name);
  SweepOtherDataSets(ds.keyFileName, leftovers);
}

bool SaveLeftUnfinished(DataSet& ds) {
  return ReadFirstRecord(ds).use == FirstRecordUse::Journal ||
         !OwnLeftovers(ds, NamesWithLeftoverTemporaries(FolderOfKeyFile(ds))).empty();
}

void AbandonSave(DataSet& ds) noexcept {
  ds.journalFlush.reset();
  try {
    Recover(ds, false);
  } catch (const RunTimeError&) {
  }
}

}  // namespace vel
