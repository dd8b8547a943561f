// Adding many contacts at once (the converter's import): every contact goes
// in by the rules of StoreContact, all under one lock of the data file, with
// one atomic save of the key file at the end instead of one per contact.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "store/data_set.h"

namespace vel {

// Adds each record as a new contact, in the order given: the name part from
// its names, a slot and record number as ReserveNew gives them; then the
// records are written (a run of consecutive numbers in one write), the list
// sorted and the key file saved once. A record whose name part is empty is
// EmptyName and one that finds no room (799 contacts, or no free record
// number) is NoRoom; neither is written. Contacts already stored are never
// touched. Records are written before the key file, so a crash part-way
// leaves the old key list and records that a rebuild finds again. When a
// write fails while the key file on disk is still the old one, the records
// written, the data file's length and the list in memory are put back
// before the error goes on: the import did not happen. recordsGiven, when
// given, receives the record number of each contact stored (0 for the rest).
// placed, when given, is called once every contact has its record number
// (recordsGiven filled) and the records are written, while the disk takes
// them: before they are flushed and before the key file names any of them.
// Work that needs the numbers goes on there (the converter begins replacing
// the extras file, whose new blocks the records' flush then takes along).
// What it raises ends the import as a failure, put back as a failed write
// is. The key file's temporary is written before the records and flushed
// with them, and renamed only after they are on the disk.
// nameParts, when given, holds BuildNamePart of each record, made beforehand
// (the converter makes them while it reads, on several threads).
// An import's journal begun before its contacts are known, as soon as the
// data set is open for them (ds under BeginChange), and flushed on a thread
// of its own: the disk's wait for it is then the time the contacts take to
// be read and placed (AddContacts waits for it before writing a record). It names every record
// that holds no contact as one the import may write; the next AddContacts
// writes under it, and a save of any other kind, or the end of the change
// without one (nothing to add, a malformed input), takes it back. False,
// with nothing written, when record 1 cannot hold a journal: the import
// journals as it always does.
bool BeginImportJournal(DataSet& ds);
// The journal BeginImportJournal began, not wanted after all: record 1 as
// it was before, the data file its old length (nothing else was written
// under it). Not flushed, as the end of any save: a journal left behind
// undoes nothing at the next recovery. Nothing when none is begun.
void DropBegunImportJournal(DataSet& ds) noexcept;

std::vector<StoreOutcome> AddContacts(DataSet& ds, const std::vector<ContactRecord>& records,
                                      std::vector<int>* recordsGiven = nullptr,
                                      const std::function<void()>& placed = {},
                                      const std::vector<std::string>* nameParts = nullptr);

}  // namespace vel
