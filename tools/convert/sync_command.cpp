// sync DIR: the data set and a folder of cards (a vdir, as vdirsyncer and
// khard keep one) made to agree both ways. What changed on each side since
// the last sync is told from the state file (sync_state.h): additions,
// changes and deletions made in the program go to DIR, those made in DIR
// come into the data set. A contact changed on both sides keeps the data
// set's fields and gains the card's further details (reported as a
// conflict); a deletion on one side never removes a contact the other side
// changed; cards beyond the 799 a data set holds are reported and left in
// DIR untouched. Everything runs under the data file's lock, so the program
// can be open meanwhile. A sync that finds nothing changed writes nothing.
#include <map>
#include <set>

#include "code_page_text.h"
#include "contact_book.h"
#include "input_error.h"
#include "platform/files/directory_files.h"
#include "platform/files/files.h"
#include "store/contact_uid.h"
#include "sync_state.h"
#include "ui/text.h"
#include "vcard_read.h"
#include "vdir_files.h"

namespace vel::convert {

namespace {

struct FolderCard {
  std::string file;
  std::string bytes;
  InterchangeContact card;
  bool givenUid = false;  // the card had none: it gets one, and its file is written again
};

// The usable cards of the folder by UID; files that are not one card, and a
// second file of one UID, are reported and left alone. Their UIDs, when
// known, are in untouchable: nothing is decided for them.
std::map<std::string, FolderCard> CardsOfFolder(const std::string& folder, std::set<std::string>& untouchable,
                                                std::vector<std::string>& messages) {
  std::map<std::string, FolderCard> cards;
  for (VdirFile& f : ReadVdir(folder)) {
    std::vector<InterchangeContact> read;
    try {
      read = ReadVCards(f.bytes);
    } catch (const InputError& e) {
      messages.push_back(folder + f.name + ": " + e.what() + ": left alone");
      continue;
    }
    if (read.size() != 1) {
      messages.push_back(folder + f.name + ": holds " + std::to_string(read.size()) + " cards, not one: left alone");
      for (const InterchangeContact& c : read)
        if (!c.uid.empty()) untouchable.insert(c.uid);
      continue;
    }
    FolderCard fc{f.name, std::move(f.bytes), std::move(read[0]), false};
    if (fc.card.uid.empty()) {
      fc.card.uid = NewContactUid();
      fc.givenUid = true;
    }
    const std::string uid = fc.card.uid;
    if (cards.count(uid)) {
      messages.push_back(folder + fc.file + ": the same UID as " + cards[uid].file + ": left alone");
      continue;
    }
    cards.emplace(uid, std::move(fc));
  }
  return cards;
}

enum class Step {
  Keep,          // nothing changed: the state stays
  WriteCard,     // the data set's card goes to the file
  FromCard,      // the card goes into the data set; the file stays
  DeleteHere,    // deleted in DIR: the contact goes
  DeleteThere,   // deleted here: the file goes
  Forget,        // gone on both sides
};

struct Decision {
  Step step = Step::Keep;
  std::string file;
  const FolderCard* card = nullptr;
};

struct Counts {
  int added = 0, changed = 0, deleted = 0, written = 0, removed = 0, conflicts = 0;
};

// The name for a report: the card's FN, or first and last name.
std::string NameOf(const BookContact& c) {
  const std::string full = FullNameOf(c.fields, c.details);
  if (!full.empty()) return full;
  const FieldTexts f = CurrentFields(c.fields, c.details);
  const std::string& first = f[static_cast<size_t>(Field::FirstName)];
  const std::string& last = f[static_cast<size_t>(Field::LastName)];
  return first.empty() || last.empty() ? first + last : first + " " + last;
}

// A file name for a new card that no other card's file has.
std::string FreeFileName(const std::string& uid, const std::set<std::string>& names) {
  std::string name = CardFileName(uid);
  for (int n = 2; names.count(name); ++n) name = CardFileName(uid + "-" + std::to_string(n));
  return name;
}

struct Sync {
  ContactBook& book;
  const std::string folder;
  char phoneFormat;
  std::vector<std::string>& messages;
  std::map<std::string, BookContact> here;
  std::map<std::string, FolderCard> there;
  std::set<std::string> untouchable;
  SyncState state;
  std::map<std::string, Decision> decisions;
  std::set<std::string> fileNames;  // taken in the folder
  BookChanges changes;
  std::vector<std::string> changeUids, addUids;
  Counts counts;

  // The record and details a card gives.
  std::pair<ContactRecord, CardDetails> FromCard(const FolderCard& fc) {
    FieldTexts used;
    ContactRecord r = RecordFromContact(fc.card, phoneFormat, messages, &used);
    return {r, DetailsOfCard(fc.card, used, r)};
  }

  void ChangeHere(const std::string& uid, const ContactRecord& r, const CardDetails& d) {
    changes.changes.push_back({here[uid].record, r});
    changes.changeDetails.push_back(d);
    changeUids.push_back(uid);
  }

  void AddHere(const std::string& uid, const FolderCard& fc) {
    auto [r, d] = FromCard(fc);
    changes.adds.push_back(r);
    changes.addUids.push_back(uid);
    changes.addDetails.push_back(d);
    addUids.push_back(uid);
  }

  void Decide(const std::string& uid) {
    const bool inHere = here.count(uid) != 0, inThere = there.count(uid) != 0;
    const auto s = state.cards.find(uid);
    const bool known = s != state.cards.end();
    Decision& d = decisions[uid];
    const std::string hereCard = inHere ? CardOfContact(here[uid]) : std::string();
    const bool hereChanged = inHere && (!known || Fingerprint(hereCard) != s->second.dataCard);
    const bool thereChanged = inThere && (!known || Fingerprint(there[uid].bytes) != s->second.folderFile);
    if (inThere) d.card = &there[uid];
    d.file = inThere ? there[uid].file : known ? s->second.file : FreeFileName(uid, fileNames);
    fileNames.insert(d.file);
    if (inHere && inThere) {
      if (known && !hereChanged && !thereChanged) return;
      if (known && hereChanged && !thereChanged) {
        d.step = Step::WriteCard;
      } else if (known && thereChanged && !hereChanged) {
        d.step = there[uid].givenUid ? Step::WriteCard : Step::FromCard;
        auto [r, details] = FromCard(there[uid]);
        ChangeHere(uid, r, details);
      } else if (!known && hereCard == there[uid].bytes) {
        d.step = Step::Keep;  // the same card on both sides: from now on in step
      } else {
        // Changed on both sides (or met for the first time, different): the
        // data set's fields, and the details of both.
        const CardDetails merged = MergedDetails(here[uid].details, FromCard(there[uid]).second);
        ChangeHere(uid, here[uid].fields, merged);
        d.step = Step::WriteCard;
        ++counts.conflicts;
        messages.push_back(NameOf(here[uid]) + " (" + uid + "): changed here and in " + folder +
                           (known ? " since the last sync" : " before their first sync") +
                           ": the data set's fields kept, the card's further details added; " + d.file + " written");
      }
    } else if (inHere) {
      if (known && !hereChanged) {
        d.step = Step::DeleteHere;
        changes.deletions.push_back(here[uid].record);
        return;
      }
      if (known)
        messages.push_back(NameOf(here[uid]) + " (" + uid + "): deleted in " + folder +
                           " but changed here since the last sync: kept, " + d.file + " written again");
      d.step = Step::WriteCard;
    } else if (inThere) {
      if (known && !thereChanged) {
        d.step = Step::DeleteThere;
        return;
      }
      if (known)
        messages.push_back(there[uid].file + " (" + uid +
                           "): deleted here but changed in the folder since the last sync: added again");
      d.step = there[uid].givenUid ? Step::WriteCard : Step::FromCard;
      AddHere(uid, there[uid]);
    } else {
      d.step = Step::Forget;
    }
  }

  void Apply() {
    const BookOutcome result = ApplyBookChanges(book, changes);
    for (size_t i = 0; i < changeUids.size(); ++i) {
      if (result.changed[i] == ChangeOutcome::Changed) {
        ++counts.changed;
        continue;
      }
      messages.push_back(decisions[changeUids[i]].file + ": both names empty: not taken, left alone");
      decisions[changeUids[i]].step = Step::Keep;
      untouchable.insert(changeUids[i]);
    }
    for (size_t i = 0; i < changes.deletions.size(); ++i)
      if (result.changed[changeUids.size() + i] == ChangeOutcome::Changed) ++counts.deleted;
    for (size_t i = 0; i < addUids.size(); ++i) {
      if (result.added[i] == StoreOutcome::Stored) {
        ++counts.added;
        continue;
      }
      const bool noRoom = result.added[i] == StoreOutcome::NoRoom;
      messages.push_back(FolderPath(folder) + decisions[addUids[i]].file + ": " +
                         (noRoom ? "no room (a data set holds at most 799 contacts)" : "both names are empty") +
                         ": left in " + folder + " untouched");
      untouchable.insert(addUids[i]);
    }
  }

  // The files, and the state, after the data set was changed.
  void Finish() {
    std::map<std::string, BookContact> now;
    for (BookContact& c : BookContacts(book, messages)) now.emplace(c.uid, std::move(c));
    SyncState next = state;
    next.cards.clear();
    for (const auto& [uid, d] : decisions) {
      const auto old = state.cards.find(uid);
      if (untouchable.count(uid)) {
        if (old != state.cards.end()) next.cards.insert(*old);
        continue;
      }
      switch (d.step) {
        case Step::Keep:
          if (now.count(uid) && d.card != nullptr)
            next.cards[uid] = {d.file, Fingerprint(CardOfContact(now[uid])), Fingerprint(d.card->bytes)};
          break;
        case Step::WriteCard: {
          if (!now.count(uid)) break;
          const std::string card = CardOfContact(now[uid]);
          counts.written += WriteCardFile(folder, d.file, card);
          next.cards[uid] = {d.file, Fingerprint(card), Fingerprint(card)};
          break;
        }
        case Step::FromCard:
          if (now.count(uid)) next.cards[uid] = {d.file, Fingerprint(CardOfContact(now[uid])), Fingerprint(d.card->bytes)};
          break;
        case Step::DeleteThere:
          RemoveFile(FolderPath(folder) + d.file);
          ++counts.removed;
          break;
        default:
          break;
      }
    }
    SaveBookExtras(book);
    state.cards = std::move(next.cards);
    SaveSyncState(state);
  }
};

}  // namespace

Outcome RunSync(const Options& o, const std::string& programDir) {
  Outcome out;
  ContactBook book;
  OpenBook(book, ChooseDataSet(o, programDir), true, out.messages);
  MakeDirectory(o.vdir);  // a first sync, before vdirsyncer made the folder
  const std::string folder = AbsoluteDirectory(o.vdir);
  Sync sync{book, folder, ConfiguredPhoneFormat(programDir), out.messages, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  sync.state = LoadSyncState(SyncStateFileName(book.ds.dataFile.path, folder), folder);
  std::vector<BookContact> contacts = BookContacts(book, out.messages);
  GiveUids(book, contacts);
  for (BookContact& c : contacts) sync.here.emplace(c.uid, std::move(c));
  sync.there = CardsOfFolder(folder, sync.untouchable, out.messages);
  for (const auto& [uid, fc] : sync.there) sync.fileNames.insert(fc.file);
  std::set<std::string> uids;
  for (const auto& [uid, c] : sync.here) uids.insert(uid);
  for (const auto& [uid, c] : sync.there) uids.insert(uid);
  for (const auto& [uid, c] : sync.state.cards) uids.insert(uid);
  for (const std::string& uid : uids)
    if (!sync.untouchable.count(uid)) sync.Decide(uid);
  for (const std::string& uid : sync.untouchable) sync.decisions.try_emplace(uid);
  sync.Apply();
  sync.Finish();
  CloseBook(book);
  const Counts& n = sync.counts;
  out.messages.push_back("sync of " + book.choice.dataFileBase + " with " + folder + ": " + std::to_string(n.added) +
                         " added, " + std::to_string(n.changed) + " changed, " + std::to_string(n.deleted) +
                         " deleted here; " + std::to_string(n.written) + " cards written, " +
                         std::to_string(n.removed) + " removed there; " + std::to_string(n.conflicts) +
                         (n.conflicts == 1 ? " conflict" : " conflicts"));
  return out;
}

}  // namespace vel::convert
