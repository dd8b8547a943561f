#include "contact_book.h"

#include <array>
#include <unordered_set>

#include "store/bulk_import.h"
#include "store/contact_uid.h"
#include "vcard_write.h"

namespace vel::convert {

ContactBook::~ContactBook() {
  if (locked) EndChange(ds);
}

void OpenBook(ContactBook& b, const DataSetChoice& c, bool forChange, std::vector<std::string>& messages) {
  b.choice = c;
  forChange ? OpenToChange(b.ds, c) : OpenToRead(b.ds, c);
  BeginChange(b.ds);
  b.locked = true;
  b.extras = LoadExtras(ExtrasFileNameOf(b.ds));
  b.extrasChanged = CheckExtras(b.extras, b.ds, messages);
}

void CloseBook(ContactBook& b) {
  if (b.locked) EndChange(b.ds);
  b.locked = false;
  CloseDataSet(b.ds);
}

std::vector<BookContact> BookContacts(ContactBook& b, std::vector<std::string>& messages) {
  std::vector<BookContact> contacts;
  std::array<const ContactExtras*, kMaxNames + 1> ofRecord{};  // one pass over the entries, not one per contact
  for (const ContactExtras& e : b.extras.entries)
    if (e.record != 0) ofRecord[static_cast<size_t>(e.record)] = &e;
  const std::vector<StoredContact> stored = ContactsInOrder(b.ds, messages);
  contacts.reserve(stored.size());  // made in place: a contact's details are two dozen strings
  for (const StoredContact& s : stored) {
    BookContact& c = contacts.emplace_back();
    c.record = s.record;
    c.fields = s.fields;
    if (const ContactExtras* e = ofRecord[static_cast<size_t>(s.record)]) {
      c.uid = e->uid;
      if (!e->lines.empty()) c.details = DetailsFromLines(e->lines);
    }
  }
  return contacts;
}

void GiveUids(ContactBook& b, std::vector<BookContact>& contacts) {
  for (BookContact& c : contacts) {
    if (!c.uid.empty()) continue;
    c.uid = NoteStored(b.extras, c.record, c.fields, c.fields).uid;
    b.extrasChanged = true;
  }
}

std::string CardOfContact(const BookContact& c) {
  if (!c.details.hasFields && c.details.lines.empty()) return VCardOf(ExportedFields(c.fields), c.uid);
  return CardOf(c.fields, c.details, c.uid);
}

void SaveBookExtras(ContactBook& b) { SaveExtras(b.extras); }

namespace {
void Describe(ContactExtras& e, const ContactRecord& fields, const CardDetails& d, uint64_t fingerprint) {
  e.fingerprint = fingerprint;
  e.namePart = BuildNamePart(fields);
  e.lines = DetailLines(d);
}
}  // namespace

BookOutcome ApplyBookChanges(ContactBook& b, const BookChanges& ch) {
  BookOutcome out;
  std::vector<ContactRecord> before;
  for (int r : ch.deletions) {
    ContactRecord rec;
    ReadRecordAt(b.ds.dataFile, r, rec.bytes.data());
    before.push_back(rec);
  }
  out.changed = ChangeContacts(b.ds, ch.changes, ch.deletions);
  for (size_t i = 0; i < ch.changes.size(); ++i) {
    if (out.changed[i] != ChangeOutcome::Changed) continue;
    const RecordChange& c = ch.changes[i];
    ContactExtras* e = ExtrasOfRecord(b.extras, c.record);
    ContactRecord old = c.fields;
    if (e == nullptr) e = &NoteStored(b.extras, c.record, old, c.fields);
    Describe(*e, c.fields, ch.changeDetails[i], RecordFingerprint(c.fields));
  }
  for (size_t i = 0; i < ch.deletions.size(); ++i)
    if (out.changed[ch.changes.size() + i] == ChangeOutcome::Changed) NoteDeleted(b.extras, ch.deletions[i], before[i]);
  if (!ch.adds.empty()) out.added = AddContacts(b.ds, ch.adds, &out.addedRecords);
  // An entry for each add at most (one that finds another's entry puts it
  // aside and makes one): made in place, not moved at each growth.
  b.extras.entries.reserve(b.extras.entries.size() + ch.adds.size());
  // The records and UIDs that hold an entry, found once: not one pass over
  // the entries for each of hundreds of adds.
  // The UIDs are seen in place: the entries were given their room above,
  // so none of them moves while the adds are noted.
  std::vector<bool> attached(kMaxNames + 1);
  std::unordered_set<std::string_view> held;
  held.reserve(b.extras.entries.capacity());
  const auto findHeld = [&] {
    held.clear();
    for (const ContactExtras& e : b.extras.entries) {
      if (e.record == 0) continue;
      attached[static_cast<size_t>(e.record)] = true;
      held.insert(e.uid);
    }
  };
  findHeld();
  const ContactRecord blank;
  const CardDetails none;
  // The fingerprints of the adds at once: side by side they cost a quarter.
  std::vector<uint64_t> prints(ch.adds.size());
  RecordFingerprints(ch.adds.data(), ch.adds.size(), prints.data());
  for (size_t i = 0; i < ch.adds.size(); ++i) {
    const int r = out.addedRecords[i];
    if (r == 0) continue;
    const std::string& wanted = ch.addUids[i];
    const bool keepWanted = !wanted.empty() && !held.contains(wanted);
    const bool hadEntry = attached[static_cast<size_t>(r)];
    ContactExtras& e = hadEntry    ? NoteStored(b.extras, r, blank, ch.adds[i])
                       : keepWanted ? NoteFresh(b.extras, r, wanted)
                                    : NoteFresh(b.extras, r, NewContactUid());
    if (keepWanted) e.uid = wanted;
    Describe(e, ch.adds[i], i < ch.addDetails.size() ? ch.addDetails[i] : none, prints[i]);
    attached[static_cast<size_t>(r)] = true;
    if (hadEntry) {
      findHeld();  // an entry that went aside took its UID along
    } else {
      held.insert(e.uid);
    }
  }
  return out;
}

}  // namespace vel::convert
