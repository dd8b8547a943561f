// The record of an unfinished save. A save that writes records and then the
// key file (a store, a deletion, an import, a bulk change) first writes what
// it is about to do into record 1 of the data file, a record number never
// given to a contact, and flushes it; when the save is done, record 1 is
// blank again. A kill or a crash in between leaves the record behind, and
// the next copy that takes the data file's lock finishes the save or undoes
// it: records written for contacts that no key entry names would otherwise
// hold their record numbers for good.
//
// Everything here runs under the data file's lock (LockExclusive).
#pragma once
#include <bitset>
#include <cstdint>
#include <string_view>

#include "store/data_set.h"

namespace vel {

enum class SaveKind : char { Store = 'S', Delete = 'D', Import = 'I', Change = 'C' };

struct SaveJournal {
  SaveKind kind = SaveKind::Store;
  uint64_t keyBefore = 0;  // KeyFileHash of the key file before the save
  uint64_t keyAfter = 0;   // and of the one the save writes
  uint64_t recordAfter = 0;  // Store: RecordHash of the record it writes;
                             // Change: Fingerprint of the old records set aside
  int64_t dataLengthBefore = 0;
  int slot = 0;    // Store: the entry it writes; Delete: the entry it removes
  int record = 0;  // Store: the record it writes; Delete: the record it blanks
  // Records the save writes that held no contact: blank again when it is
  // undone; those that were 0x00 bytes (never written) become 0x00 again.
  std::bitset<kMaxNames + 1> freeBefore, zeroBefore;
  // Change: the records it rewrites (their old contents set aside past the
  // end of the data file, store/internal/records_set_aside.h) and those it blanks.
  // Journaled in the places of the two above.
  std::bitset<kMaxNames + 1> changed, deleted;
};

// The fingerprint of a key file's bytes as ReadFileHead gives them (found
// false: there is no key file).
uint64_t KeyFileHash(bool found, std::string_view bytes);
// A keyAfter that no key file has (KeyFileHash gives 0 or an odd number):
// the journal of an import begun before its key file was made. Its
// recovery needs none: an import's key file in place is a finished import,
// whatever it holds, and the old one an unfinished one.
inline constexpr uint64_t kKeyFileAfterUnknown = 2;
uint64_t RecordHash(const ContactRecord& r);

// A journal of kind for a save from the key file ds has seen to the list
// after; the caller marks the records in freeBefore and zeroBefore.
SaveJournal JournalOf(DataSet& ds, SaveKind kind, const KeyList& after);
// The same where the key file's bytes after the save are made already.
SaveJournal JournalOf(DataSet& ds, SaveKind kind, std::string_view keyFileAfter);
// Marks record r as written by the save; before is what it held.
void NoteWrittenRecord(SaveJournal& j, int r, const ContactRecord& before);

// Writes the journal as record 1 and flushes it (a failure puts record 1
// back as it can and goes on as the save's). False, with nothing written, when record 1 is not free for it (a key entry names it, or it
// holds a contact of a data file from elsewhere): the save goes on without.
bool BeginSaveJournal(DataSet& ds, const SaveJournal& j);
// The same for an import's journal begun at the opening: written now, and
// flushed on a thread of its own (ds.journalFlush) while the import goes
// on; ds.importJournalBegun then set.
bool BeginImportJournalFlushedLater(DataSet& ds, const SaveJournal& j);
// Waits for that flush, when it runs; its failure is raised as the save's.
void FinishJournalFlush(DataSet& ds);
// The save is done: record 1 holds what it held before the save again.
// A failure here is not the save's: the journal then stays until the next
// recovery, which finds the save whole.
void EndSaveJournal(DataSet& ds) noexcept;

// Finishes or undoes a save that was interrupted, when record 1 holds one;
// then removes the temporary files that a replace killed part-way left
// beside the key file or a file named after the data file ("NAME.DAT.x":
// the extras file, the converter's sync states; all are replaced under the
// data file's lock). A save whose key file is in place is finished (a deletion
// blanks its record, a bulk change the records it deletes); one whose key
// file is still the old one is finished when its record is on the disk
// whole (a store), otherwise undone: the records it wrote for new contacts
// are free again, those a bulk change rewrote hold their old contents again,
// and the data file has its old length. A key file that is neither
// (replaced by hand meanwhile) is left as it is, and so are the records
// (only those a bulk change set aside go). Records that no key entry names
// for any other reason are never touched.
void RecoverUnfinishedSave(DataSet& ds);
// Whether RecoverUnfinishedSave has something to do: record 1 holds a
// journal, or temporary files of a killed replace lie beside one of those.
// Only reads, so a data set opened for reading can ask.
bool SaveLeftUnfinished(DataSet& ds);
// After a save failed with an error: the save is undone where its key file
// is still the old one (the caller put back what it could) and its record 1
// is put back; never finished. Best effort: a failure here leaves the
// journal for the next recovery.
void AbandonSave(DataSet& ds) noexcept;

}  // namespace vel
