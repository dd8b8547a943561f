// Many new contacts in one change: the data file is read once and the new
// records are written in runs, so that an import of hundreds of contacts
// costs a few system calls rather than two per contact.
#include "store/bulk_import.h"

#include <vector>

#include "platform/files/record_runs.h"
#include "platform/core/run_time_error.h"
#include "store/internal/save_journal.h"
#include "ui/text.h"

namespace vel {

namespace {

// Records 1 to 800 of the data file as they are now (0x00 past its end).
struct DataImage {
  std::vector<char> bytes = std::vector<char>(static_cast<size_t>(kMaxNames) * kRecordBytes);
  char* At(int r) { return bytes.data() + static_cast<size_t>(r - 1) * kRecordBytes; }
  bool Blank(int r) {
    ContactRecord probe;
    std::copy(At(r), At(r) + kRecordBytes, probe.bytes.begin());
    return RecordIsBlank(probe);
  }
};

// The record number ReserveNew gives a new contact in slot k: from k
// upward, then from 3, the first that no entry holds and whose record holds
// no contact (its key file may have been lost). 0 when there is none.
int FreeRecordIn(DataImage& image, const std::array<bool, kMaxNames + 1>& held, int k) {
  for (int r = NextCandidate(k, 0); r != 0; r = NextCandidate(k, r))
    if (!held[static_cast<size_t>(r)] && image.Blank(r)) return r;
  return 0;
}

// The first free entry after slot k, or 0.
int NextFreeSlot(const KeyList& keys, int k) {
  for (int i = k + 1; i <= kMaxNames; ++i)
    if (EntryIsFree(keys, i)) return i;
  return 0;
}

// Writes the records marked in each run of consecutive numbers.
void WriteRuns(DataSet& ds, DataImage& image, const std::vector<bool>& marked) {
  for (int r = 1; r <= kMaxNames; ++r) {
    if (!marked[static_cast<size_t>(r)]) continue;
    int end = r;
    while (end < kMaxNames && marked[static_cast<size_t>(end + 1)]) ++end;
    WriteRecordRun(ds.dataFile, r, end - r + 1, image.At(r));
    r = end;
  }
}

// Best effort on a disk that has just failed: the records written go back
// to what they were and the file to its old length.
void PutBack(DataSet& ds, DataImage& before, const std::vector<bool>& written, int64_t length) {
  try {
    WriteRuns(ds, before, written);
    if (FileLength(ds.dataFile) > length) TruncateFile(ds.dataFile, length);
  } catch (const RunTimeError&) {
  }
}

// The journal of the import: every record it writes was free.
SaveJournal ImportJournal(DataSet& ds, DataImage& before, const std::vector<bool>& written) {
  SaveJournal j = JournalOf(ds, SaveKind::Import, ds.keys);
  ContactRecord old;
  for (int r = 1; r <= kMaxNames; ++r) {
    if (!written[static_cast<size_t>(r)]) continue;
    std::copy(before.At(r), before.At(r) + kRecordBytes, old.bytes.begin());
    NoteWrittenRecord(j, r, old);
  }
  return j;
}

struct Additions {
  DataImage image;
  std::vector<bool> written = std::vector<bool>(kMaxNames + 1, false);
  std::vector<int> recordOf;  // of each contact placed, 0 for the rest
  bool any = false;
};

// Places each record in the key list and the image; the files are not touched.
std::vector<StoreOutcome> Place(DataSet& ds, const std::vector<ContactRecord>& records, Additions& add) {
  std::vector<StoreOutcome> outcomes(records.size(), StoreOutcome::EmptyName);
  add.recordOf.assign(records.size(), 0);
  auto held = HeldRecords(ds.keys);
  int slot = FirstFreeSlot(ds.keys);
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string name = BuildNamePart(records[i]);
    if (TrimBoth(name).empty()) continue;
    const int r = slot != 0 ? FreeRecordIn(add.image, held, slot) : 0;
    if (r == 0) {
      outcomes[i] = StoreOutcome::NoRoom;
      continue;
    }
    PutKeyEntry(ds.keys, slot, name, GetField(records[i], Field::Phone1), r);
    std::copy(records[i].bytes.begin(), records[i].bytes.end(), add.image.At(r));
    held[static_cast<size_t>(r)] = add.written[static_cast<size_t>(r)] = add.any = true;
    outcomes[i] = StoreOutcome::Stored;
    add.recordOf[i] = r;
    slot = NextFreeSlot(ds.keys, slot);
  }
  return outcomes;
}

}  // namespace

std::vector<StoreOutcome> AddContacts(DataSet& ds, const std::vector<ContactRecord>& records,
                                      std::vector<int>* recordsGiven) {
  BeginChange(ds);
  const KeyList keysBefore = ds.keys;
  std::vector<StoreOutcome> outcomes;
  try {
    const int64_t lengthBefore = FileLength(ds.dataFile);
    Additions add;
    ReadRecordRun(ds.dataFile, 1, kMaxNames, add.image.bytes.data());
    DataImage before = add.image;
    outcomes = Place(ds, records, add);
    if (recordsGiven != nullptr) *recordsGiven = add.recordOf;
    if (add.any) {
      bool journaled = false;
      try {
        SortKeyList(ds.keys);
        journaled = BeginSaveJournal(ds, ImportJournal(ds, before, add.written));
        // Records first, then the key file that names them: a kill between
        // leaves the journal, by which the next copy frees them again.
        WriteRuns(ds, add.image, add.written);
        FlushRecordFile(ds.dataFile);
        KeyListSave(ds);
      } catch (const RunTimeError&) {
        if (KeyFileUnchanged(ds)) PutBack(ds, before, add.written, lengthBefore);
        if (journaled) AbandonSave(ds);
        throw;
      }
      if (journaled) EndSaveJournal(ds);
    }
  } catch (...) {
    if (KeyFileUnchanged(ds)) ds.keys = keysBefore;
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return outcomes;
}

}  // namespace vel
