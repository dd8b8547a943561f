// The key file of a data set: loading, the atomic save, and noticing that
// another copy of the program saved it since this copy last read or wrote it.
#include <string>

#include "platform/core/run_time_error.h"
#include "store/bulk_import.h"
#include "store/data_set.h"
#include "store/internal/key_file_pending.h"
#include "store/internal/save_journal.h"

namespace vel {

namespace {
// Takes the key file's bytes as read; false when the file is damaged (the
// list is then unchanged and no save may follow).
bool TakeKeyFile(DataSet& ds, bool found, std::string& bytes) {
  if (found && !ParseKeyFile(bytes, ds.keys)) {
    ds.keyFileDamaged = true;
    return false;
  }
  ds.keyFileDamaged = false;
  ds.keyFileFound = found;
  ds.keyFileSeen = found ? std::move(bytes) : std::string();
  return true;
}

[[noreturn]] void RaiseDamaged(const DataSet& ds, const ErrorPlace& at = {}) {
  RaiseError(kErrBadFileFormat, ds.keyFileName + ": not a key file", at);
}
}  // namespace

void KeyListLoad(DataSet& ds) {
  std::string bytes;
  bool found = ReadFileHead(ds.keyFileName, kKeyFileBytes, bytes);
  if (!TakeKeyFile(ds, found, bytes)) RaiseDamaged(ds);
}

void KeyListSave(DataSet& ds) {
  // A damaged key file may still be recovered by hand: never overwrite it.
  if (ds.keyFileDamaged) RaiseDamaged(ds);
  std::string image = KeyFileImage(ds.keys);
  ReplaceFileAtomically(ds.keyFileName, image);
  ds.keyFileFound = true;
  ds.keyFileSeen = std::move(image);
}

std::unique_ptr<PendingReplacement> StartKeyListSave(DataSet& ds) {
  if (ds.keyFileDamaged) RaiseDamaged(ds);
  // The place of an error is this statement, not one inside make_unique.
  return std::make_unique<PendingReplacement>(ds.keyFileName, KeyFileImage(ds.keys), NameLookup::AnyCase, ErrorPlace{},
                                              std::move(ds.keyFileTemporary));
}

void FinishKeyListSave(DataSet& ds, PendingReplacement& keyFile) {
  keyFile.Finish();
  ds.keyFileFound = true;
  ds.keyFileSeen = keyFile.TakeContent();
}

bool BeginChange(DataSet& ds) {
  if (ds.changeDepth++ > 0) return false;
  try {
    LockExclusive(ds.dataFile);
    RecoverUnfinishedSave(ds);  // one another copy left when it was killed
    std::string bytes;
    bool found = ReadFileHead(ds.keyFileName, kKeyFileBytes, bytes);
    bool reload = found != ds.keyFileFound || bytes != ds.keyFileSeen;
    if (reload && !found) KeyListClear(ds.keys);  // another copy's key file went away: empty, as at open
    if (reload && !TakeKeyFile(ds, found, bytes)) RaiseDamaged(ds);
    // Nothing is written beside a damaged key file, not even a record.
    if (ds.keyFileDamaged) RaiseDamaged(ds);
    return reload;
  } catch (...) {
    EndChange(ds);
    throw;
  }
}

bool KeyFileUnchanged(const DataSet& ds) {
  try {
    std::string bytes;
    const bool found = ReadFileHead(ds.keyFileName, kKeyFileBytes, bytes);
    return found == ds.keyFileFound && bytes == ds.keyFileSeen;
  } catch (const RunTimeError&) {
    return false;
  }
}

void EndChange(DataSet& ds) {
  if (ds.changeDepth > 0 && --ds.changeDepth == 0) {
    DropBegunImportJournal(ds);  // an import that added nothing
    Unlock(ds.dataFile);
  }
}

}  // namespace vel
