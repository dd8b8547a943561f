// A data set with its extras file, held under the data file's lock for one
// command of the converter: the contacts in name order, each with its UID
// and card details, and the changes of an import or a sync applied to both.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "card_details.h"
#include "convert_commands.h"
#include "data_set_choice.h"
#include "store/bulk_changes.h"
#include "store/contact_extras.h"
#include "store/record_image.h"

namespace vel::convert {

struct BookContact {
  int record = 0;
  ContactRecord fields;
  std::string uid;  // empty until GiveUids
  CardDetails details;
};

struct ContactBook {
  DataSetChoice choice;
  DataSet ds;
  ExtrasFile extras;
  // The data file's records, read once under the lock for the whole command
  // (the check of the extras and the contacts share the read); let go of
  // when the book's changes are applied.
  RecordImage records;
  bool extrasChanged = false;  // since it was read: by the check, or UIDs given
  bool locked = false;
  // The extras file's temporary, made ahead by an import for the save of
  // its adds (removed unused when the book closes).
  std::unique_ptr<ReplacementTemporary> extrasTemporary;
  ContactBook() = default;
  ContactBook(const ContactBook&) = delete;
  ContactBook& operator=(const ContactBook&) = delete;
  ~ContactBook();
};

// Opens the data set (forChange: created as the program creates it, else it
// must be there), takes its lock, reads the extras file and checks it
// against the records (what goes aside is reported in messages).
void OpenBook(ContactBook& b, const DataSetChoice& c, bool forChange, std::vector<std::string>& messages);
// Lets go of the lock and closes the data file.
void CloseBook(ContactBook& b);

// The contacts in key-list order, with their UIDs and details as the extras
// file holds them (an empty UID where it holds none).
std::vector<BookContact> BookContacts(ContactBook& b, std::vector<std::string>& messages);
// Gives each contact without a UID a fresh one (kept in b.extras).
void GiveUids(ContactBook& b, std::vector<BookContact>& contacts);

// The records of the contacts in key-list order (RecordsInOrder), for a pass
// over every contact that holds one at a time, not all of them at once.
std::vector<int> BookOrder(ContactBook& b, std::vector<std::string>& messages);
// The same UIDs given to the contacts of those records.
void GiveUids(ContactBook& b, const std::vector<int>& order);
// Each contact of those records in turn, as BookContacts gives it: one
// BookContact filled again for each (its strings keep their room).
void ForEachContact(ContactBook& b, const std::vector<int>& order, const std::function<void(const BookContact&)>& visit);

// The contact's vCard 3.0: lossless from its details when it has any.
std::string CardOfContact(const BookContact& c);

// The extras file written when it changed.
void SaveBookExtras(ContactBook& b);

struct BookChanges {
  std::vector<RecordChange> changes;
  std::vector<CardDetails> changeDetails;  // one for each change
  std::vector<ContactRecord> adds;
  std::vector<std::string> addUids;        // one for each add; empty: a fresh UID
  std::vector<CardDetails> addDetails;     // of the first adds; those past its end have none
  // Made beforehand for each add, or empty (then made here): the
  // RecordFingerprint and the BuildNamePart of its record.
  std::vector<uint64_t> addPrints;
  std::vector<std::string> addNameParts;
  std::vector<int> deletions;              // record numbers
};
struct BookOutcome {
  std::vector<ChangeOutcome> changed;  // the changes, then the deletions
  std::vector<StoreOutcome> added;
  std::vector<int> addedRecords;       // 0 for one not stored
};
// Applies the changes to the data set (one lock, ChangeContacts then
// AddContacts) and to the extras in memory: a changed or added contact gets
// the details given and its fingerprint, a deleted one loses its entry. An
// added UID that another contact holds already is replaced by a fresh one.
// When the adds fail, the extras in memory have none of them.
BookOutcome ApplyBookChanges(ContactBook& b, const BookChanges& changes);
// The same, then SaveBookExtras, for a command that changes nothing more:
// the extras file as the changes leave it is written while the adds are
// (once their records are written, before they are flushed: their flush
// takes it along) and put in place where SaveBookExtras would put it,
// after the data set's save. The adds' UIDs and name parts are moved into
// the extras, not copied.
BookOutcome ApplyBookChangesAndSaveExtras(ContactBook& b, BookChanges&& changes);

}  // namespace vel::convert
