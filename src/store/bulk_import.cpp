// Many new contacts in one change: the data file is read once and the new
// records are written in runs, so that an import of hundreds of contacts
// costs a few system calls rather than two per contact.
#include "store/bulk_import.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/record_runs.h"
#include "platform/core/run_time_error.h"
#include "store/internal/key_file_pending.h"
#include "store/internal/save_journal.h"

namespace vel {

namespace {

// The records the data file holds now, as read: those past its end are
// 0x00 bytes and are never held in memory (a fresh data set reads nothing,
// and an import touches no room for records it does not have).
struct DataImage {
  std::vector<char> bytes;
  int inside = 0;  // records 1 to inside were read, the last perhaps in part

  void Read(RecordFile& f, int64_t length) {
    const int64_t records = (length + kRecordBytes - 1) / kRecordBytes;
    inside = static_cast<int>(std::min<int64_t>(records, kMaxNames));
    bytes.resize(static_cast<size_t>(inside) * kRecordBytes);
    if (inside > 0) ReadRecordRun(f, 1, inside, bytes.data());
  }
  const char* At(int r) const { return bytes.data() + static_cast<size_t>(r - 1) * kRecordBytes; }
  void Copy(int r, ContactRecord& out) const {
    if (r <= inside) {
      std::copy(At(r), At(r) + kRecordBytes, out.bytes.begin());
    } else {
      out.bytes.fill('\0');
    }
  }
  bool Blank(int r) const {
    if (r > inside) return true;  // 0x00 bytes
    ContactRecord probe;
    Copy(r, probe);
    return RecordIsBlank(probe);
  }
};

// The record number ReserveNew gives a new contact in slot k: from k
// upward, then from 3, the first that no entry holds and whose record holds
// no contact (its key file may have been lost). 0 when there is none.
int FreeRecordIn(const DataImage& image, const std::array<bool, kMaxNames + 1>& held, int k) {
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

// Writes each run of consecutive record numbers marked (source[r] >= 0) in
// one write, straight from the records given: the contacts of an import
// follow one another there as their records do in the file, so a run is
// split only where they do not (a contact skipped between).
void WriteRuns(DataSet& ds, const std::vector<ContactRecord>& records, const std::vector<int>& source) {
  for (int r = 1; r <= kMaxNames; ++r) {
    const int first = source[static_cast<size_t>(r)];
    if (first < 0) continue;
    int end = r;
    while (end < kMaxNames && source[static_cast<size_t>(end + 1)] == first + (end + 1 - r)) ++end;
    WriteRecordRun(ds.dataFile, r, end - r + 1, records[static_cast<size_t>(first)].bytes.data());
    r = end;
  }
}

// Best effort on a disk that has just failed: the records written go back
// to what they were and the file to its old length (which drops every
// record written past its end).
void PutBack(DataSet& ds, const DataImage& before, const std::vector<int>& source, int64_t length) {
  try {
    for (int r = 1; r <= before.inside; ++r) {
      if (source[static_cast<size_t>(r)] < 0) continue;
      int end = r;
      while (end < before.inside && source[static_cast<size_t>(end + 1)] >= 0) ++end;
      WriteRecordRun(ds.dataFile, r, end - r + 1, before.At(r));
      r = end;
    }
    if (FileLength(ds.dataFile) > length) TruncateFile(ds.dataFile, length);
  } catch (const RunTimeError&) {
  }
}

// The journal of the import: every record it writes was free.
SaveJournal ImportJournal(DataSet& ds, std::string_view keyFileAfter, const DataImage& before,
                          const std::vector<int>& source) {
  SaveJournal j = JournalOf(ds, SaveKind::Import, keyFileAfter);
  ContactRecord old;
  ContactRecord zeros;  // every record past the end of the file
  zeros.bytes.fill('\0');
  int pastEnd = 0;  // the first record past the end noted: the others are noted as it is
  for (int r = 1; r <= kMaxNames; ++r) {
    if (source[static_cast<size_t>(r)] < 0) continue;
    if (r > before.inside && pastEnd != 0) {
      j.freeBefore[static_cast<size_t>(r)] = j.freeBefore[static_cast<size_t>(pastEnd)];
      j.zeroBefore[static_cast<size_t>(r)] = j.zeroBefore[static_cast<size_t>(pastEnd)];
      continue;
    }
    if (r <= before.inside) before.Copy(r, old);
    NoteWrittenRecord(j, r, r <= before.inside ? old : zeros);
    if (r > before.inside) pastEnd = r;
  }
  return j;
}

struct Additions {
  DataImage image;
  std::vector<int> source = std::vector<int>(kMaxNames + 1, -1);  // of each record written: its contact
  std::vector<int> recordOf;  // of each contact placed, 0 for the rest
  bool any = false;
};

// Places each record in the key list and the image; the files are not touched.
std::vector<StoreOutcome> Place(DataSet& ds, const std::vector<ContactRecord>& records,
                                const std::vector<std::string>* nameParts, Additions& add) {
  std::vector<StoreOutcome> outcomes(records.size(), StoreOutcome::EmptyName);
  add.recordOf.assign(records.size(), 0);
  auto held = HeldRecords(ds.keys);
  int slot = FirstFreeSlot(ds.keys);
  const bool namesGiven = nameParts != nullptr && nameParts->size() == records.size();
  std::string made;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!namesGiven) made = BuildNamePart(records[i]);
    const std::string& name = namesGiven ? (*nameParts)[i] : made;
    if (name.find_first_not_of(' ') == std::string::npos) continue;  // both names empty
    const int r = slot != 0 ? FreeRecordIn(add.image, held, slot) : 0;
    if (r == 0) {
      outcomes[i] = StoreOutcome::NoRoom;
      continue;
    }
    PutKeyEntry(ds.keys, slot, name, GetField(records[i], Field::Phone1), r);
    add.source[static_cast<size_t>(r)] = static_cast<int>(i);
    held[static_cast<size_t>(r)] = add.any = true;
    outcomes[i] = StoreOutcome::Stored;
    add.recordOf[i] = r;
    slot = NextFreeSlot(ds.keys, slot);
  }
  return outcomes;
}

}  // namespace

bool BeginImportJournal(DataSet& ds) {
  DataImage image;
  image.Read(ds.dataFile, FileLength(ds.dataFile));
  SaveJournal j = JournalOf(ds, SaveKind::Import, std::string_view());
  j.keyAfter = kKeyFileAfterUnknown;
  ContactRecord old;
  for (int r = 2; r <= kMaxNames; ++r) {
    if (r > image.inside) {  // past the end: 0x00 bytes, free
      j.freeBefore[static_cast<size_t>(r)] = j.zeroBefore[static_cast<size_t>(r)] = true;
      continue;
    }
    image.Copy(r, old);
    NoteWrittenRecord(j, r, old);
  }
  return BeginImportJournalFlushedLater(ds, j);
}

std::vector<StoreOutcome> AddContacts(DataSet& ds, const std::vector<ContactRecord>& records,
                                      std::vector<int>* recordsGiven, const std::function<void()>& placed,
                                      const std::vector<std::string>* nameParts) {
  BeginChange(ds);
  const KeyList keysBefore = ds.keys;
  std::vector<StoreOutcome> outcomes;
  try {
    const int64_t lengthBefore = FileLength(ds.dataFile);
    Additions add;
    add.image.Read(ds.dataFile, lengthBefore);
    outcomes = Place(ds, records, nameParts, add);
    if (recordsGiven != nullptr) *recordsGiven = add.recordOf;
    if (!add.any && placed) placed();
    if (add.any) {
      bool journaled = false;
      try {
        SortKeyList(ds.keys);
        // The key file's temporary is written now, the disk taking it
        // meanwhile, and flushed where it is put in place; it goes
        // unfinished (removed) on a failure.
        const std::unique_ptr<PendingReplacement> keyFile = StartKeyListSave(ds);
        // A journal begun at the opening covers these records already.
        journaled = std::exchange(ds.importJournalBegun, false) ||
                    BeginSaveJournal(ds, ImportJournal(ds, keyFile->Content(), add.image, add.source));
        // Records first, then the key file that names them: a kill between
        // leaves the journal, by which the next copy frees them again. The
        // caller's work on the numbers (its own file begun) goes on while
        // the disk takes them.
        FinishJournalFlush(ds);  // one begun at the opening, safe before any record
        WriteRuns(ds, records, add.source);
        StartWriteback(ds.dataFile);
        if (placed) placed();
        FlushRecordFile(ds.dataFile);
        FinishKeyListSave(ds, *keyFile);
      } catch (...) {
        if (KeyFileUnchanged(ds)) PutBack(ds, add.image, add.source, lengthBefore);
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
