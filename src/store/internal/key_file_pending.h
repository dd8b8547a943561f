// The key file's save (KeyListSave) in two steps, for a save that writes
// the data file meanwhile: the temporary is written at the start, and
// flushed and put in place by the finish, which is where the save's order
// of writes puts the key file (after the records it names are flushed).
#pragma once
#include <memory>

#include "platform/files/pending_replacement.h"
#include "store/data_set.h"

namespace vel {

// Begins replacing the key file with the list's image as it is now (its
// bytes: the replacement's Content). A damaged key file is never
// overwritten: 54, as KeyListSave raises it, before anything is created.
std::unique_ptr<PendingReplacement> StartKeyListSave(DataSet& ds);
// Puts it in place: the key file is then the one ds has seen.
void FinishKeyListSave(DataSet& ds, PendingReplacement& keyFile);

}  // namespace vel
