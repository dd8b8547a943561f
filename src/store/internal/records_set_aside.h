// The old contents of the records a bulk change rewrites, set aside past the
// end of the data file while the change runs. Record 1 has no room for
// them, and without them a change killed between its record writes and its
// key file save could not be undone: the records would hold new contacts
// under the old key entries. Once the change is done or undone the data
// file is cut back to the length it has without them, so no file keeps
// them: they lie past record 800 and past the old end, where no contact is
// ever read, and only while the data file's lock is held.
#pragma once
#include <cstdint>
#include <string>

#include "store/internal/save_journal.h"

namespace vel {

// The contents of the records marked in j.changed as the data file holds
// them now, in record order (0x00 past its end); their Fingerprint goes
// into j.recordAfter.
std::string OldContentsOf(DataSet& ds, const SaveJournal& j);
// Writes them past the end of the data file and flushes them, before the
// first record of the change is written.
void SetAsideRecords(DataSet& ds, const SaveJournal& j, const std::string& old);
// Puts the old contents back when they are on the disk whole (their
// fingerprint is the journal's). When they are not, the change was stopped
// before it wrote a record: there is nothing to put back.
void PutAsideRecordsBack(DataSet& ds, const SaveJournal& j);
// Cuts the data file to the length the change leaves (its old length, or
// the end of the last record it wrote when that lies further): the records
// set aside are gone.
void DropAsideRecords(DataSet& ds, const SaveJournal& j);

}  // namespace vel
