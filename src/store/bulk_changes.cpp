#include "store/bulk_changes.h"

#include "platform/core/run_time_error.h"
#include "ui/text.h"

namespace vel {

namespace {

struct Written {
  int record;
  ContactRecord before;
};

// Best effort on a disk that has just failed.
void PutBack(DataSet& ds, const std::vector<Written>& written) {
  try {
    for (const Written& w : written) WriteRecordAt(ds.dataFile, w.record, w.before.bytes.data());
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

}  // namespace

std::vector<ChangeOutcome> ChangeContacts(DataSet& ds, const std::vector<RecordChange>& changes,
                                          const std::vector<int>& deletions) {
  std::vector<ChangeOutcome> outcomes;
  BeginChange(ds);
  const KeyList keysBefore = ds.keys;
  std::vector<Written> written;
  try {
    for (const RecordChange& c : changes) {
      const int i = c.record >= 1 && c.record <= kMaxNames ? FindRecord(ds.keys, c.record) : 0;
      const std::string name = BuildNamePart(c.fields);
      if (i == 0 || TrimBoth(name).empty()) {
        outcomes.push_back(i == 0 ? ChangeOutcome::NotFound : ChangeOutcome::EmptyName);
        continue;
      }
      ContactRecord record = c.fields;
      const ContactRecord before = RecordNow(ds, c.record);
      record.bytes[kReservedOffset] = before.bytes[kReservedOffset];  // never set, so kept
      written.push_back({c.record, before});
      WriteRecordAt(ds.dataFile, c.record, record.bytes.data());
      PutKeyEntry(ds.keys, i, name, GetField(record, Field::Phone1), c.record);
      outcomes.push_back(ChangeOutcome::Changed);
    }
    std::vector<int> blanked;
    for (int r : deletions) {
      const int i = r >= 1 && r <= kMaxNames ? FindRecord(ds.keys, r) : 0;
      outcomes.push_back(i == 0 ? ChangeOutcome::NotFound : ChangeOutcome::Changed);
      if (i == 0) continue;
      RemoveKeyEntry(ds.keys, i);
      blanked.push_back(r);
    }
    if (!written.empty() || !blanked.empty()) {
      if (!written.empty()) FlushRecordFile(ds.dataFile);
      SortKeyList(ds.keys);
      KeyListSave(ds);
      for (int r : blanked) {
        ContactRecord record = RecordNow(ds, r);
        ClearRecord(record);
        WriteRecordAt(ds.dataFile, r, record.bytes.data());
      }
    }
  } catch (...) {
    if (KeyFileUnchanged(ds)) {
      ds.keys = keysBefore;
      PutBack(ds, written);
    }
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return outcomes;
}

}  // namespace vel
