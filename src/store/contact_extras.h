// What a contact holds beyond its record, kept beside the data set in a file
// of its own ("VELLAMOR.DAT.extras" beside "VELLAMOR.DAT") that the DOS
// program never reads, so that the data and key files stay exactly as they
// always were: the contact's UID and the details of a card that the record
// cannot hold (kept as lines the converter writes and reads; the store only
// carries them).
//
// The file is tied to the data file by record number, and checked against
// the records' content: an entry follows its record while that record holds
// the same person (the content this system last stored, or the same name
// part). A record that another program deleted or gave to someone else (a
// DOS copy on a shared disk, a hand edit) loses its entry: the entry is kept
// aside, attached to no one, never handed to another person.
//
// The file follows the store's rules: it is changed only under the data
// file's lock, replaced atomically, created with mode 0600; a damaged one is
// run-time error 54, raised before anything is written.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/pending_replacement.h"
#include "store/data_set.h"
#include "store/record_image.h"

namespace vel {

struct ContactExtras {
  int record = 0;                  // the contact's record number; 0: kept aside
  std::string uid;
  uint64_t fingerprint = 0;        // RecordFingerprint when this system last stored it
  std::string namePart;            // its name part then, 20 characters
  std::vector<std::string> lines;  // the converter's lines, in its order
  bool unreported = false;         // put aside by the program's store, which has no one to tell
};

struct ExtrasFile {
  std::string fileName;
  std::vector<ContactExtras> entries;
  bool found = false;
  std::string bytesSeen;  // as read or last written: an unchanged file is not written again
};

// The extras file of a data file: its name with ".extras" added.
// The data set's: beside the data file as it was found ("vellamor.dat" from
// a DOS disk has "vellamor.dat.extras").
std::string ExtrasFileNameOf(const std::string& dataFileName);
std::string ExtrasFileNameOf(const DataSet& ds);

// Reads the file (a missing one has no entries). A damaged one (a line that
// is not of the format, two entries for one record or one UID) raises 54
// naming the line.
ExtrasFile LoadExtras(const std::string& fileName);
// Writes the file atomically when its content differs from what was read or
// last written; a data set without extras gets no file.
void SaveExtras(ExtrasFile& f);
std::string ExtrasImage(const ExtrasFile& f);
// The same in two steps, for a save that writes other files meanwhile: the
// temporary of the file as it is now is written at the start (nullptr: the
// file needs no writing), and flushed and put in place by the finish. A
// temporary made ahead for the file (made) is the one written.
std::unique_ptr<PendingReplacement> StartExtrasSave(const ExtrasFile& f,
                                                    std::unique_ptr<ReplacementTemporary> made = nullptr);
void FinishExtrasSave(ExtrasFile& f, PendingReplacement& pending);

// The entry attached to record r, or to a UID; nullptr when there is none.
ContactExtras* ExtrasOfRecord(ExtrasFile& f, int r);
ContactExtras* ExtrasOfUid(ExtrasFile& f, std::string_view uid);

// Whether an entry belongs to the contact a record now holds: the same
// content as when this system stored it, or the same name part.
bool SamePerson(const ContactExtras& e, const ContactRecord& now);

// Checks every attached entry against the data set as it is (call it under
// the lock): one whose record no key entry holds, or whose record holds
// another person, is kept aside; each is reported, one line, as is each
// that the program's store put aside since the last check. True when it
// changed an entry (the file then differs from what was read).
bool CheckExtras(ExtrasFile& f, DataSet& ds, std::vector<std::string>& messages);
// The same against the records as read under the lock now held.
bool CheckExtras(ExtrasFile& f, const DataSet& ds, const RecordImage& records, std::vector<std::string>& messages);

// Record r, which held before, now holds now: its entry follows when before
// was the same person, otherwise the old entry goes aside and the contact
// gets a fresh UID. Returns the contact's entry.
ContactExtras& NoteStored(ExtrasFile& f, int r, const ContactRecord& before, const ContactRecord& now);
// A fresh entry attached to record r, with uid (for a record that has no
// entry, see ExtrasOfRecord, and a UID no attached entry holds).
ContactExtras& NoteFresh(ExtrasFile& f, int r, std::string uid);
// Record r, which held before, was deleted: its entry goes with it (aside
// when it belonged to someone else).
void NoteDeleted(ExtrasFile& f, int r, const ContactRecord& before);

// For StoreContact and DeleteContact: the file read at the start of the
// change (so that a damaged one stops it before anything is written) and
// saved after it.
struct ExtrasUpdate {
  explicit ExtrasUpdate(const DataSet& ds);
  void Stored(int r, const ContactRecord& before, const ContactRecord& now);
  void Deleted(int r, const ContactRecord& before);
  ExtrasFile file;
};

}  // namespace vel
