#include "contact_book.h"

#include <array>

#include "store/bulk_import.h"
#include "store/contact_uid.h"
#include "store/uid_set.h"
#include "vcard_write.h"

namespace vel::convert {

ContactBook::~ContactBook() {
  if (locked) EndChange(ds);
}

namespace {
// The book's records, read when first needed: an import into a new data set
// with no extras reads none.
const RecordImage& Records(ContactBook& b) {
  if (!b.records.IsRead()) b.records.Read(b.ds.dataFile);
  return b.records;
}

// For each record number, its entry's place in b.extras.entries plus one; 0
// for none. One pass over the entries, not one per contact.
std::vector<uint16_t> EntryOfRecord(const ExtrasFile& extras) {
  std::vector<uint16_t> of(kMaxNames + 1);
  for (size_t k = 0; k < extras.entries.size(); ++k)
    if (extras.entries[k].record != 0) of[static_cast<size_t>(extras.entries[k].record)] = static_cast<uint16_t>(k + 1);
  return of;
}
}  // namespace

void OpenBook(ContactBook& b, const DataSetChoice& c, bool forChange, std::vector<std::string>& messages) {
  b.choice = c;
  forChange ? OpenToChange(b.ds, c) : OpenToRead(b.ds, c);
  BeginChange(b.ds);
  b.locked = true;
  b.extras = LoadExtras(ExtrasFileNameOf(b.ds));
  b.extrasChanged = !b.extras.entries.empty() && CheckExtras(b.extras, b.ds, Records(b), messages);
}

void CloseBook(ContactBook& b) {
  b.extrasTemporary.reset();
  if (b.locked) EndChange(b.ds);
  b.locked = false;
  CloseDataSet(b.ds);
}

std::vector<int> BookOrder(ContactBook& b, std::vector<std::string>& messages) {
  return RecordsInOrder(b.ds.keys, messages);
}

void ForEachContact(ContactBook& b, const std::vector<int>& order, const std::function<void(const BookContact&)>& visit) {
  const RecordImage& records = Records(b);
  const std::vector<uint16_t> entryOf = EntryOfRecord(b.extras);
  BookContact c;
  for (int r : order) {
    c.record = r;
    records.Get(r, c.fields);
    const size_t k = entryOf[static_cast<size_t>(r)];
    const ContactExtras* e = k != 0 ? &b.extras.entries[k - 1] : nullptr;
    if (e != nullptr) {
      c.uid = e->uid;
    } else {
      c.uid.clear();
    }
    if (e != nullptr && !e->lines.empty()) {
      c.details = DetailsFromLines(e->lines);
    } else if (c.details.hasFields || !c.details.lines.empty()) {
      c.details = CardDetails();
    }
    visit(c);
  }
}

std::vector<BookContact> BookContacts(ContactBook& b, std::vector<std::string>& messages) {
  const std::vector<int> order = BookOrder(b, messages);
  std::vector<BookContact> contacts;
  contacts.reserve(order.size());  // made in place: a contact's details are two dozen strings
  ForEachContact(b, order, [&contacts](const BookContact& c) { contacts.push_back(c); });
  return contacts;
}

void GiveUids(ContactBook& b, std::vector<BookContact>& contacts) {
  for (BookContact& c : contacts) {
    if (!c.uid.empty()) continue;
    c.uid = NoteStored(b.extras, c.record, c.fields, c.fields).uid;
    b.extrasChanged = true;
  }
}

void GiveUids(ContactBook& b, const std::vector<int>& order) {
  const RecordImage& records = Records(b);
  const std::vector<uint16_t> entryOf = EntryOfRecord(b.extras);
  ContactRecord fields;
  for (int r : order) {
    if (entryOf[static_cast<size_t>(r)] != 0) continue;
    records.Get(r, fields);
    NoteStored(b.extras, r, fields, fields);
    b.extrasChanged = true;
  }
}

std::string CardOfContact(const BookContact& c) {
  if (!c.details.hasFields && c.details.lines.empty()) return VCardOf(ExportedFields(c.fields), c.uid);
  return CardOf(c.fields, c.details, c.uid);
}

void SaveBookExtras(ContactBook& b) { SaveExtras(b.extras); }

namespace {
void Describe(ContactExtras& e, const CardDetails& d, uint64_t fingerprint, std::string namePart) {
  e.fingerprint = fingerprint;
  e.namePart = std::move(namePart);
  e.lines = DetailLines(d);
}

// An entry for each add stored (recordOf: its record, 0 for one not
// stored), with its UID and details. With taken (ch itself, which its
// caller is done with), the adds' UIDs and name parts are moved into their
// entries, not copied: hundreds of strings made twice.
void NoteAdds(ExtrasFile& extras, const BookChanges& ch, const std::vector<int>& recordOf, BookChanges* taken) {
  // An entry for each add at most (one that finds another's entry puts it
  // aside and makes one): made in place, not moved at each growth.
  extras.entries.reserve(extras.entries.size() + ch.adds.size());
  // The records and UIDs that hold an entry, found once: not one pass over
  // the entries for each of hundreds of adds.
  // The UIDs are seen in place: the entries were given their room above,
  // so none of them moves while the adds are noted.
  std::vector<bool> attached(kMaxNames + 1);
  UidSet held;
  const auto findHeld = [&] {
    held.Clear();
    for (const ContactExtras& e : extras.entries) {
      if (e.record == 0) continue;
      attached[static_cast<size_t>(e.record)] = true;
      held.Insert(e.uid);
    }
  };
  findHeld();
  const ContactRecord blank;
  const CardDetails none;
  // The fingerprints of the adds at once, unless made already: side by
  // side they cost a quarter.
  std::vector<uint64_t> made;
  if (ch.addPrints.size() != ch.adds.size()) {
    made.resize(ch.adds.size());
    RecordFingerprints(ch.adds.data(), ch.adds.size(), made.data());
  }
  const std::vector<uint64_t>& prints = made.empty() ? ch.addPrints : made;
  const bool namesGiven = ch.addNameParts.size() == ch.adds.size();
  for (size_t i = 0; i < ch.adds.size(); ++i) {
    const int r = recordOf[i];
    if (r == 0) continue;
    const std::string& wanted = ch.addUids[i];
    const bool keepWanted = !wanted.empty() && !held.Contains(wanted);
    const bool hadEntry = attached[static_cast<size_t>(r)];
    const auto wantedUid = [&]() -> std::string { return taken != nullptr ? std::move(taken->addUids[i]) : wanted; };
    ContactExtras& e = hadEntry    ? NoteStored(extras, r, blank, ch.adds[i])
                       : keepWanted ? NoteFresh(extras, r, wantedUid())
                                    : NoteFresh(extras, r, NewContactUid());
    if (hadEntry && keepWanted) e.uid = wantedUid();
    std::string namePart = !namesGiven       ? BuildNamePart(ch.adds[i])
                           : taken != nullptr ? std::move(taken->addNameParts[i])
                                              : ch.addNameParts[i];
    Describe(e, i < ch.addDetails.size() ? ch.addDetails[i] : none, prints[i], std::move(namePart));
    attached[static_cast<size_t>(r)] = true;
    if (hadEntry) {
      findHeld();  // an entry that went aside took its UID along
    } else {
      held.Insert(e.uid);
    }
  }
}

// The extras as they were before the adds' entries were noted: those are
// only added at the end, unless an add takes a record that has an entry
// already (it goes aside), rare: then the whole list is kept.
struct ExtrasBeforeAdds {
  size_t count = 0;
  std::vector<ContactExtras> whole;
  bool keptWhole = false;
};

ExtrasBeforeAdds KeepBeforeAdds(const ExtrasFile& extras, const std::vector<int>& recordOf) {
  ExtrasBeforeAdds kept;
  kept.count = extras.entries.size();
  const std::vector<uint16_t> entryOf = EntryOfRecord(extras);
  for (int r : recordOf)
    if (r != 0 && entryOf[static_cast<size_t>(r)] != 0) kept.keptWhole = true;
  if (kept.keptWhole) kept.whole = extras.entries;
  return kept;
}

void PutBackBeforeAdds(ExtrasFile& extras, ExtrasBeforeAdds kept) {
  if (kept.keptWhole) {
    extras.entries = std::move(kept.whole);
  } else {
    extras.entries.resize(kept.count);
  }
}

// The changes applied; with extrasAlongside, the extras file as the adds
// leave it begins to be written once their records are, before those are
// flushed, and is handed back unfinished (nullptr: it needs no writing).
// taken: ch itself, when the caller is done with it (NoteAdds).
BookOutcome Apply(ContactBook& b, const BookChanges& ch, std::unique_ptr<PendingReplacement>* extrasAlongside,
                  BookChanges* taken = nullptr) {
  BookOutcome out;
  b.records.Forget();  // read again when next asked for: the records change here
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
    Describe(*e, ch.changeDetails[i], RecordFingerprint(c.fields), BuildNamePart(c.fields));
  }
  for (size_t i = 0; i < ch.deletions.size(); ++i)
    if (out.changed[ch.changes.size() + i] == ChangeOutcome::Changed) NoteDeleted(b.extras, ch.deletions[i], before[i]);
  if (ch.adds.empty()) return out;
  ExtrasBeforeAdds kept;
  bool noted = false;
  const auto noteAdds = [&] {
    kept = KeepBeforeAdds(b.extras, out.addedRecords);
    noted = true;
    NoteAdds(b.extras, ch, out.addedRecords, taken);
    if (extrasAlongside != nullptr) *extrasAlongside = StartExtrasSave(b.extras, std::move(b.extrasTemporary));
  };
  try {
    out.added = AddContacts(b.ds, ch.adds, &out.addedRecords, noteAdds,
                            ch.addNameParts.size() == ch.adds.size() ? &ch.addNameParts : nullptr);
  } catch (...) {
    if (extrasAlongside != nullptr) extrasAlongside->reset();  // waited for and its temporary removed
    if (noted) PutBackBeforeAdds(b.extras, std::move(kept));
    throw;
  }
  return out;
}
}  // namespace

BookOutcome ApplyBookChanges(ContactBook& b, const BookChanges& ch) { return Apply(b, ch, nullptr); }

BookOutcome ApplyBookChangesAndSaveExtras(ContactBook& b, BookChanges&& ch) {
  if (ch.adds.empty()) {
    BookOutcome out = Apply(b, ch, nullptr);
    SaveBookExtras(b);
    return out;
  }
  std::unique_ptr<PendingReplacement> extras;
  BookOutcome out = Apply(b, ch, &extras, &ch);
  // After the key file is in place and the journal cleared, as a save of
  // the extras after the changes.
  if (extras != nullptr) FinishExtrasSave(b.extras, *extras);
  return out;
}

}  // namespace vel::convert
