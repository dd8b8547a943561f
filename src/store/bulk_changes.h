// Changing and deleting many contacts at once by record number (the
// converter's import of cards it knows, its sync): all under one lock of the
// data file, with one atomic save of the key file.
#pragma once
#include <vector>

#include "store/data_set.h"

namespace vel {

struct RecordChange {
  int record = 0;
  ContactRecord fields;
};

enum class ChangeOutcome { Changed, EmptyName, NotFound };

// Each change rewrites the contact whose entry holds its record number (its
// key entry follows the new names and number); each deletion removes the
// contact holding that record number and blanks the record (Reserved kept).
// A record number no entry holds is NotFound, a change whose names are empty
// EmptyName; neither touches anything. Changed records are written and
// flushed before the key file is saved; deleted ones are blanked after it,
// as DeleteContact does. The change is journaled (store/internal/save_journal.h), the
// old contents of the changed records set aside first: a kill anywhere
// leaves, at the next opening, the data set as before or as after. When a
// write fails while the key file on disk is still the old one, the changed
// records and the list in memory are put back before the error goes on.
// Outcomes: the changes, then the deletions.
std::vector<ChangeOutcome> ChangeContacts(DataSet& ds, const std::vector<RecordChange>& changes,
                                          const std::vector<int>& deletions);

}  // namespace vel
