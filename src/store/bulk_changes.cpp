#include "store/bulk_changes.h"

#include <bitset>

#include "platform/core/run_time_error.h"
#include "store/internal/first_record.h"
#include "store/internal/records_set_aside.h"
#include "store/internal/save_journal.h"
#include "ui/text.h"

namespace vel {

namespace {

struct Written {
  int record;
  ContactRecord before;
};

// Best effort on a disk that has just failed; the last written first, so a
// record changed twice gets its first contents back.
void PutBack(DataSet& ds, const std::vector<Written>& written) {
  try {
    for (auto w = written.rbegin(); w != written.rend(); ++w) WriteRecordAt(ds.dataFile, w->record, w->before.bytes.data());
  } catch (const RunTimeError&) {
  }
}

ContactRecord RecordNow(DataSet& ds, int r) {
  ContactRecord now;
  const bool endOfFile = ds.dataFile.endOfFile;
  ReadRecordAt(ds.dataFile, r, now.bytes.data());
  ds.dataFile.endOfFile = endOfFile;
  return now;
}

// What the change writes, worked out in the key list in memory first: the
// journal names every record before the first one is written.
struct Plan {
  std::vector<RecordChange> writes;  // the new contents, in the order asked
  std::vector<int> blanked;
  std::bitset<kMaxNames + 1> changed, deleted;  // as the journal names them
};

Plan PlanChanges(DataSet& ds, const std::vector<RecordChange>& changes, const std::vector<int>& deletions,
                 std::vector<ChangeOutcome>& outcomes) {
  Plan plan;
  for (const RecordChange& c : changes) {
    const int i = c.record >= 1 && c.record <= kMaxNames ? FindRecord(ds.keys, c.record) : 0;
    const std::string name = BuildNamePart(c.fields);
    if (i == 0 || TrimBoth(name).empty()) {
      outcomes.push_back(i == 0 ? ChangeOutcome::NotFound : ChangeOutcome::EmptyName);
      continue;
    }
    ContactRecord record = c.fields;
    record.bytes[kReservedOffset] = RecordNow(ds, c.record).bytes[kReservedOffset];  // never set, so kept
    plan.writes.push_back({c.record, record});
    plan.changed[static_cast<size_t>(c.record)] = true;
    PutKeyEntry(ds.keys, i, name, GetField(record, Field::Phone1), c.record);
    outcomes.push_back(ChangeOutcome::Changed);
  }
  for (int r : deletions) {
    const int i = r >= 1 && r <= kMaxNames ? FindRecord(ds.keys, r) : 0;
    outcomes.push_back(i == 0 ? ChangeOutcome::NotFound : ChangeOutcome::Changed);
    if (i == 0) continue;
    RemoveKeyEntry(ds.keys, i);
    plan.blanked.push_back(r);
    plan.deleted[static_cast<size_t>(r)] = true;
  }
  return plan;
}

}  // namespace

std::vector<ChangeOutcome> ChangeContacts(DataSet& ds, const std::vector<RecordChange>& changes,
                                          const std::vector<int>& deletions) {
  std::vector<ChangeOutcome> outcomes;
  BeginChange(ds);
  const KeyList keysBefore = ds.keys;
  std::vector<Written> written;
  bool journaled = false, saved = false;
  try {
    Plan plan = PlanChanges(ds, changes, deletions, outcomes);
    if (!plan.writes.empty() || !plan.blanked.empty()) {
      SortKeyList(ds.keys);
      SaveJournal journal = JournalOf(ds, SaveKind::Change, ds.keys);
      journal.changed = plan.changed;
      journal.deleted = plan.deleted;
      const std::string old = OldContentsOf(ds, journal);
      journal.recordAfter = Fingerprint(old);
      // The journal, then the old records where a kill from here on finds
      // them to undo the change with; the key file names the new records
      // only once they are all on the disk.
      journaled = BeginSaveJournal(ds, journal);
      if (journaled) SetAsideRecords(ds, journal, old);
      for (const RecordChange& w : plan.writes) {
        written.push_back({w.record, RecordNow(ds, w.record)});
        WriteRecordAt(ds.dataFile, w.record, w.fields.bytes.data());
      }
      if (!plan.writes.empty()) FlushRecordFile(ds.dataFile);
      KeyListSave(ds);
      saved = true;
      // The deleted records are blanked after the key file, as DeleteContact
      // does; a kill before leaves the journal, by which the next copy does it.
      for (int r : plan.blanked) {
        ContactRecord record = RecordNow(ds, r);
        ClearRecord(record);
        WriteRecordAt(ds.dataFile, r, record.bytes.data());
      }
      if (journaled) {
        DropAsideRecords(ds, journal);
        EndSaveJournal(ds);
      }
    }
  } catch (...) {
    // Once the key file names the new records they stay, whatever fails after.
    if (!saved && KeyFileUnchanged(ds)) {
      ds.keys = keysBefore;
      PutBack(ds, written);
    }
    if (journaled) AbandonSave(ds);
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return outcomes;
}

}  // namespace vel
