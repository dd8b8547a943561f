// The open data set: the data file, the key list and the record buffer, and
// the operations that read and change them. Data and key files are written
// by these operations only, at once after every change.
//
// Two copies of the program may have the same data set open (the resident
// copy and one started with /NOTSR, two terminals, the converter). Every
// change therefore runs under the exclusive lock of the data file; inside it,
// when the key file on disk is not the one this copy last loaded or saved,
// the key list is loaded again first. With one copy nothing changes. Callers
// need nothing extra: StoreContact and DeleteContact do this themselves.
//
// A change that writes records and then the key file keeps a journal in
// record 1 of the data file while it runs (store/internal/save_journal.h): a copy
// killed in between leaves it, and the next opening or change finishes or
// undoes that change first.
//
// Failures of the system raise RunTimeError (61 disk full, 70 permission
// denied, 76 path not found, 57 I/O error, 75 other); a damaged key file
// raises 54 and nothing is loaded or saved.
#pragma once
#include <memory>
#include <string>

#include "platform/files/files.h"
#include "platform/files/pending_flush.h"
#include "platform/files/pending_replacement.h"
#include "store/contact_record.h"
#include "store/key_list.h"

namespace vel {

struct DataSet {
  KeyList keys;
  ContactRecord record;      // the record buffer of the data file
  std::string dataFileName;  // the current data file's full name
  std::string keyFileName;
  RecordFile dataFile;       // open while the data set is current
  // The key file as this copy last loaded or saved it (empty and not found
  // when it was missing), to notice a save by another copy.
  std::string keyFileSeen;
  bool keyFileFound = false;
  bool keyFileDamaged = false;  // set by a load that raised 54: no save may follow
  int changeDepth = 0;          // BeginChange calls not yet ended
  // Record 1 holds the journal of an import, begun when the data set was
  // opened for it (BeginImportJournal), that no save has taken over yet;
  // its flush, while it runs, is waited for before any record is written.
  bool importJournalBegun = false;
  std::unique_ptr<PendingFlush> journalFlush;
  // The key file's temporary, made ahead by an import for its save of the
  // key list (removed unused when the data set closes).
  std::unique_ptr<ReplacementTemporary> keyFileTemporary;
};

// Closes the current data file, opens (or creates) dataFileName, clears the
// key list and loads keyFileName into it. A missing key file gives an empty
// data set; a damaged one raises 54.
void OpenDataSet(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName);
// What both ways of opening do first: ds closed and given the two names,
// nothing yet seen of its key file, the key list blank.
void StartOpening(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName);
// Closes the data file (the main loop's "close all files"); the key list
// stays in memory.
void CloseDataSet(DataSet& ds);

// Loads ds.keyFileName into ds.keys when it exists (callers clear the list
// first). A file not beginning with 0xFD, with a length word other than
// 26433 or too short for the block raises 54 and leaves the list unchanged.
void KeyListLoad(DataSet& ds);
// Writes the whole key file atomically (one write, flushed, renamed).
void KeyListSave(DataSet& ds);

// Reads record n into ds.record. False when n is not 1 to 800 (nothing is
// read, the buffer is unchanged) or when the record lies past the end of the
// file (the missing bytes arrive as 0x00; ds.dataFile.endOfFile is set).
bool ReadRecord(DataSet& ds, int n);
// Writes ds.record as record n; n outside 1 to 800 is run-time error 5.
void WriteRecord(DataSet& ds, int n);

// Chooses the slot and record number of a contact about to be added; writes
// nothing. False when no contact can be added (the caller shows "MAXIMUM
// NUMBER OF NAMES REACHED."): no free entry from 2 to 800, or no free record
// number in k to 800 nor in 3 to k. A record number whose record in the data
// file is not blank is never given (its key file may have been lost).
bool ReserveNew(DataSet& ds, int& slot, int& record);

enum class StoreOutcome {
  Stored,
  EmptyName,  // the name part came out empty: nothing written, list unchanged
  NoRoom,     // an add found the list full after another copy's changes
};
// Stores ds.record after the name details were saved. For an add, slot and
// record are what ReserveNew gave (slot is then a free entry); for a change,
// slot is the contact's entry and record its number. Writes the key entry and
// the record, sorts the key list and saves the key file. When another copy
// changed the data set meanwhile, an add gets a fresh slot and number, and a
// change finds its contact by record number and the name part this copy
// knew (one deleted, renamed or replaced meanwhile is stored as a new
// contact, so nothing is overwritten). An entry whose record number is not
// 1 to 800 keeps its entry and gets a fresh record number. When the record
// or the key file cannot be written and the key file on disk is still the
// old one, the record (and the data file's length) and the list in memory
// are put back before the error goes on: the store did not happen.
StoreOutcome StoreContact(DataSet& ds, int slot, int record);

// Removes key entry i (2 to 800), saves the key file, then blanks its record
// (Reserved kept): a failing save leaves the contact whole. A free entry does nothing and saves nothing; an entry
// whose record number is not 1 to 800 is removed without writing a record.
// A contact another copy deleted (or renamed) meanwhile is left alone and
// nothing is written. True when an entry was removed.
bool DeleteContact(DataSet& ds, int i);

// The lock around a change, for operations of the store that change a data
// set in several steps (the catalogue's new data set, the converter's
// import). BeginChange takes the data file's lock and reloads the key list
// when another copy saved it; true when it did. Calls nest; every
// BeginChange needs its EndChange (also when an error is raised: EndChange
// is safe to call from a catch).
bool BeginChange(DataSet& ds);
void EndChange(DataSet& ds);
// Whether the key file on disk is still the one this copy last read or
// saved (a save that failed before its rename left it so); false when that
// cannot be told. A failed change may put memory and records back only then.
bool KeyFileUnchanged(const DataSet& ds);

// The catalogue's new data set: under the lock of dataFileName (created
// empty when missing), writes an empty key list as keyFileName. A key file
// of that name that already lists contacts is kept (its catalogue entry was
// lost, its contacts were not); a damaged one is 54 and kept. The current
// data set is not changed; OpenDataSet opens the new one.
void CreateDataSetFiles(const std::string& dataFileName, const std::string& keyFileName);

}  // namespace vel
