// The changes of a data set that the screens ask for: reserving a new
// contact, storing one and deleting one. Each change runs under the data
// file's lock and first takes in what another copy saved meanwhile.
#include <string>

#include "platform/core/run_time_error.h"
#include "store/contact_extras.h"
#include "store/data_set.h"
#include "store/internal/save_journal.h"
#include "ui/text.h"

namespace vel {

namespace {
// BeginChange for the length of one operation, ended also when it raises.
struct ChangeScope {
  DataSet& ds;
  bool reloaded;
  explicit ChangeScope(DataSet& d) : ds(d), reloaded(BeginChange(d)) {}
  ~ChangeScope() { EndChange(ds); }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;
};

// A record with no contact in it: blank (deleted), 0x00 (never written) or
// past the end of the file. The key list may have been lost while the data
// file kept its contacts; their records are not handed out again.
bool RecordIsFree(DataSet& ds, int r) {
  ContactRecord probe;
  bool endOfFile = ds.dataFile.endOfFile;
  ReadRecordAt(ds.dataFile, r, probe.bytes.data());
  ds.dataFile.endOfFile = endOfFile;
  return RecordIsBlank(probe);
}

// The record number for a new contact whose slot would be k, or 0.
int FreeRecordNumber(DataSet& ds, int k) {
  auto held = HeldRecords(ds.keys);
  for (int r = NextCandidate(k, 0); r != 0; r = NextCandidate(k, r))
    if (!held[static_cast<size_t>(r)] && RecordIsFree(ds, r)) return r;
  return 0;
}

// The entry of a contact in a key list another copy saved: the one with its
// record number and the name part this copy knew. A record number freed and
// given to someone else meanwhile is not that contact; nor, for safety, is
// one renamed by the other copy (a change is then stored as a new contact, a
// deletion does nothing). An entry without a valid number must match whole.
int FindContact(const KeyList& keys, int record, std::string_view entryBefore) {
  std::string_view name = entryBefore.substr(0, kNamePartWidth);
  for (int i = 1; i <= kMaxNames; ++i) {
    bool same = record != 0 ? RecordNumberOf(keys, i) == record && keys.NamePart(i) == name
                            : keys.Entry(i) == entryBefore;
    if (same) return i;
  }
  return 0;
}

struct Target {
  int slot = 0;
  int record = 0;
};

// Where an add goes: the reservation when it still holds, else a fresh one.
Target AddTarget(DataSet& ds, int slot, int record, bool reloaded) {
  bool valid = !reloaded && slot >= 2 && slot == FirstFreeSlot(ds.keys) && record >= 1 &&
               record <= kMaxNames && !HeldRecords(ds.keys)[static_cast<size_t>(record)];
  if (valid) return {slot, record};
  Target fresh;
  if (!ReserveNew(ds, fresh.slot, fresh.record)) return {};
  return fresh;
}

// Where a change goes: the contact's entry (found again when another copy
// saved meanwhile). A contact deleted meanwhile is added anew; one whose
// entry names no valid record gets a fresh number.
Target ChangeTarget(DataSet& ds, int slot, int record, std::string_view entryBefore, bool reloaded) {
  bool validRecord = record >= 1 && record <= kMaxNames;
  int i = slot;
  if (reloaded) i = FindContact(ds.keys, validRecord ? record : 0, entryBefore);
  if (i == 0) return AddTarget(ds, 0, 0, true);
  if (validRecord) return {i, record};
  int k = FirstFreeSlot(ds.keys);
  int fresh = FreeRecordNumber(ds, k != 0 ? k : kMaxNames);
  return fresh != 0 ? Target{i, fresh} : Target{};
}
// A record as it was before a store, to put back when the store fails.
struct RecordBackup {
  int record = 0;
  int64_t fileLength = 0;
  ContactRecord bytes;
};

RecordBackup BackUpRecord(DataSet& ds, int r) {
  RecordBackup b;
  b.record = r;
  b.fileLength = FileLength(ds.dataFile);
  const bool endOfFile = ds.dataFile.endOfFile;
  ReadRecordAt(ds.dataFile, r, b.bytes.bytes.data());
  ds.dataFile.endOfFile = endOfFile;
  return b;
}

// The journal of a store into slot and record; before is what the record held.
SaveJournal StoreJournal(DataSet& ds, int slot, int record, const ContactRecord& before) {
  SaveJournal j = JournalOf(ds, SaveKind::Store, ds.keys);
  j.slot = slot;
  j.record = record;
  j.recordAfter = RecordHash(ds.record);
  NoteWrittenRecord(j, record, before);
  return j;
}

// Best effort on a disk that has just failed: what cannot be put back stays
// as the failed store left it, which the key file does not name.
void PutBack(DataSet& ds, const RecordBackup& b) {
  try {
    WriteRecordAt(ds.dataFile, b.record, b.bytes.bytes.data());
    if (FileLength(ds.dataFile) > b.fileLength) TruncateFile(ds.dataFile, b.fileLength);
  } catch (const RunTimeError&) {
  }
}
}  // namespace

bool ReserveNew(DataSet& ds, int& slot, int& record) {
  int k = FirstFreeSlot(ds.keys);
  if (k == 0) return false;
  int r = FreeRecordNumber(ds, k);
  if (r == 0) return false;
  slot = k;
  record = r;
  return true;
}

StoreOutcome StoreContact(DataSet& ds, int slot, int record) {
  std::string name = BuildNamePart(ds.record);
  if (TrimBoth(name).empty()) return StoreOutcome::EmptyName;
  bool adding = slot < 1 || slot > kMaxNames || EntryIsFree(ds.keys, slot);
  std::string entryBefore = adding ? std::string() : std::string(ds.keys.Entry(slot));
  ChangeScope change(ds);
  ExtrasUpdate extras(ds);  // read first: a damaged extras file stops the store before anything is written
  Target t = adding ? AddTarget(ds, slot, record, change.reloaded)
                    : ChangeTarget(ds, slot, record, entryBefore, change.reloaded);
  if (t.slot == 0) return StoreOutcome::NoRoom;
  const KeyList keysBefore = ds.keys;
  const RecordBackup backup = BackUpRecord(ds, t.record);
  PutKeyEntry(ds.keys, t.slot, name, GetField(ds.record, Field::Phone1), t.record);
  SortKeyList(ds.keys);
  bool journaled = false;
  try {
    journaled = BeginSaveJournal(ds, StoreJournal(ds, t.slot, t.record, backup.bytes));
    WriteRecord(ds, t.record);
    FlushRecordFile(ds.dataFile);  // the record on the disk before the key file names it
    KeyListSave(ds);
  } catch (const RunTimeError&) {
    // The key file on disk still lists the contacts as before: so do the
    // data file and the list in memory again, and the error goes on.
    if (KeyFileUnchanged(ds)) {
      ds.keys = keysBefore;
      PutBack(ds, backup);
    }
    if (journaled) AbandonSave(ds);
    throw;
  }
  if (journaled) EndSaveJournal(ds);
  extras.Stored(t.record, backup.bytes, ds.record);
  return StoreOutcome::Stored;
}

bool DeleteContact(DataSet& ds, int i) {
  if (i < 1 || i > kMaxNames || EntryIsFree(ds.keys, i)) return false;
  std::string entryBefore(ds.keys.Entry(i));
  int r = RecordNumberOf(ds.keys, i);
  ChangeScope change(ds);
  if (change.reloaded) {
    i = FindContact(ds.keys, r, entryBefore);
    if (i == 0) return false;  // another copy deleted it already
  }
  ExtrasUpdate extras(ds);  // read first: a damaged extras file stops the deletion before anything is written
  const KeyList keysBefore = ds.keys;
  RemoveKeyEntry(ds.keys, i);
  bool journaled = false, saved = false;
  ContactRecord before;
  try {
    SaveJournal journal = JournalOf(ds, SaveKind::Delete, ds.keys);
    journal.slot = i;
    journal.record = r;
    journaled = r != 0 && BeginSaveJournal(ds, journal);  // without a record, one write: nothing to journal
    // The key file first: a save that fails leaves the contact listed and
    // its record whole; a record a kill leaves unblanked after it is
    // blanked by the next copy that opens the data set.
    KeyListSave(ds);
    saved = true;
    if (r != 0) {
      ReadRecord(ds, r);  // so that the record keeps its Reserved byte
      before = ds.record;
      ClearRecord(ds.record);
      WriteRecord(ds, r);
    }
  } catch (const RunTimeError&) {
    if (!saved && KeyFileUnchanged(ds)) ds.keys = keysBefore;  // the contact is still listed
    if (journaled) AbandonSave(ds);
    throw;
  }
  if (journaled) EndSaveJournal(ds);
  if (r != 0) extras.Deleted(r, before);
  return true;
}

}  // namespace vel
