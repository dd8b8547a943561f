#include "store/bulk_import.h"

#include "ui/text.h"

namespace vel {

namespace {
// One new contact in ds.record; false when there was no room.
bool AddOne(DataSet& ds) {
  int slot = 0, record = 0;
  if (!ReserveNew(ds, slot, record)) return false;
  PutKeyEntry(ds.keys, slot, BuildNamePart(ds.record), GetField(ds.record, Field::Phone1), record);
  WriteRecord(ds, record);
  return true;
}
}  // namespace

std::vector<StoreOutcome> AddContacts(DataSet& ds, const std::vector<ContactRecord>& records) {
  std::vector<StoreOutcome> outcomes(records.size(), StoreOutcome::EmptyName);
  BeginChange(ds);
  const KeyList before = ds.keys;
  bool stored = false;
  try {
    for (size_t i = 0; i < records.size(); ++i) {
      ds.record = records[i];
      if (TrimBoth(BuildNamePart(ds.record)).empty()) continue;
      outcomes[i] = AddOne(ds) ? StoreOutcome::Stored : StoreOutcome::NoRoom;
      stored = stored || outcomes[i] == StoreOutcome::Stored;
    }
    // The new entries follow the old ones in a run without gaps: the sort
    // (linear when they came in name order) puts them in place.
    if (stored) {
      SortKeyList(ds.keys);
      KeyListSave(ds);
    }
  } catch (...) {
    ds.keys = before;
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return outcomes;
}

}  // namespace vel
