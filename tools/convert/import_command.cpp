// import: the cards or rows of a file (or of every card file in a folder)
// into a data set, all under one lock with one save of its key file. A card
// whose UID a contact holds already updates that contact; every other one is
// added, keeping its UID. What the record cannot hold is kept in the extras
// file.
#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>

#include "contact_book.h"
#include "csv.h"
#include "import_opening.h"
#include "input_error.h"
#include "platform/core/short_run_heap.h"
#include "platform/core/side_by_side.h"
#include "reader_limits.h"
#include "store/contact_uid.h"
#include "vcard_read.h"
#include "vcard_read_parts.h"
#include "vdir_files.h"

namespace vel::convert {

namespace {

// The names of properties or columns left out, counted over the contacts.
struct LeftOutCount {
  std::map<std::string, int> counts;
  bool more = false;
  void Add(const InterchangeContact& c) {
    for (const std::string& name : c.leftOut) ++counts[name];
    more = more || c.moreLeftOut;
  }
};

// "kept beside the record, having no field here: EMAIL (3 contacts), URL (1 contact)".
std::string LeftOutSummary(const LeftOutCount& left, const std::string& extrasBase) {
  if (left.counts.empty()) return {};
  std::string text = "kept in " + extrasBase + ", having no field here:";
  const char* between = " ";
  for (const auto& [name, n] : left.counts) {
    text += between + name + " (" + std::to_string(n) + (n == 1 ? " contact)" : " contacts)");
    between = ", ";
  }
  if (left.more) text += ", and further names";
  return text;
}

// What the import keeps of a contact once its record and details are made.
struct ReadContact {
  std::string uid;
  std::string where;
};

std::string Skipped(const ReadContact& c, bool emptyName) {
  if (emptyName) return c.where + ": skipped: both names are empty";
  return c.where + ": skipped: no room (a data set holds at most 799 contacts)";
}

// The cards of every .vcf file of the folder, each "where" naming its file.
std::vector<InterchangeContact> CardsOfFolder(const std::string& dir) {
  std::vector<InterchangeContact> cards;
  for (const VdirFile& f : ReadVdir(dir)) {
    std::vector<InterchangeContact> read;
    try {
      read = ReadVCards(f.bytes);
    } catch (const InputError& e) {
      throw InputError(FolderPath(dir) + f.name + ": " + e.what());
    }
    for (InterchangeContact& c : read) {
      for (std::string& n : c.notices) n = f.name + ", " + n;
      c.where = f.name + ", " + c.where;
      cards.push_back(std::move(c));
    }
  }
  return cards;
}

// The contacts of the input, each made its record and details as it is read.
struct ReadContacts {
  std::vector<ReadContact> contacts;
  std::vector<ContactRecord> records;
  // The details of the contacts before details.size(); those after it have
  // none (most cards need none: then no room is taken for them at all).
  std::vector<CardDetails> details;
  std::vector<std::string> messages;
  LeftOutCount leftOut;
  FieldTexts used;  // one set of strings for every contact: their room is kept
  FieldsAsGiven asGiven;
  // Of each record, made where it was read (on the thread of its part):
  // its name part as it is taken into the key list, and its fingerprint
  // (MakePrints, once the records are all there).
  std::vector<std::string> nameParts;
  std::vector<uint64_t> prints;

  void Reserve(size_t n) {
    contacts.reserve(n);
    records.reserve(n);
    nameParts.reserve(n);
  }

  void MakePrints() {
    prints.resize(records.size());
    RecordFingerprints(records.data(), records.size(), prints.data());
  }

  void Take(InterchangeContact& c, char phoneFormat) {
    contacts.emplace_back();
    records.emplace_back();
    nameParts.emplace_back();
    Make(c, phoneFormat, contacts.back(), records.back(), nameParts.back(), records.size() - 1, records.capacity());
  }

  // c made the contact, record and name part given, the index-th of those
  // whose details this one keeps (of most: room for them all at once); its
  // messages and what was left out of it kept here.
  void Make(InterchangeContact& c, char phoneFormat, ReadContact& contact, ContactRecord& record,
            std::string& namePart, size_t index, size_t most) {
    messages.insert(messages.end(), c.notices.begin(), c.notices.end());
    record = RecordFromContact(c, phoneFormat, messages, &used, &asGiven);
    namePart = BuildNamePart(record);
    CardDetails d = DetailsOfCard(c, used, record, &asGiven);
    if (d.hasFields || !d.lines.empty()) {
      if (details.empty()) details.reserve(most);
      details.resize(index);
      details.push_back(std::move(d));
    }
    leftOut.Add(c);
    contact = {std::move(c.uid), std::move(c.where)};
  }

  // What a part read after those before it kept of its contacts (at is
  // where its own begin): its details, messages and the names left out.
  void AppendKept(ReadContacts&& part, size_t at) {
    if (!part.details.empty()) {
      details.resize(at);
      std::move(part.details.begin(), part.details.end(), std::back_inserter(details));
    }
    std::move(part.messages.begin(), part.messages.end(), std::back_inserter(messages));
    for (const auto& [name, n] : part.leftOut.counts) leftOut.counts[name] += n;
    leftOut.more = leftOut.more || part.leftOut.more;
  }
};

// The cards of a vCard file into read: a large file in parts at once, on a
// thread for each processor. A file the parts cannot be read of as the
// whole would be (malformed, say) is read whole, for the error it says.
// crew: the reading threads, made meanwhile by another thread.
void ReadCardsOfFile(std::string_view text, char phoneFormat, bool takeNone, ReadContacts& read, SideCrew& crew) {
  const std::vector<CardsPart> parts = CardsPartsOf(text, CardsPartsFor(text));
  if (parts.size() > 1 && !takeNone) {
    // Each part's contacts, records and name parts go straight into their
    // places among all, as counted (a copy of them all after took as long
    // as a part's reading); what each part keeps besides is joined after.
    const size_t counted = CardsCounted(parts);
    read = ReadContacts();
    read.contacts.resize(counted);
    read.records.resize(counted);
    read.nameParts.resize(counted);
    read.prints.resize(counted);
    std::vector<ReadContacts> partsRead(parts.size());
    std::vector<size_t> taken(parts.size(), 0);
    const auto firstOf = [&](size_t k) { return parts[k].start.cardsBefore; };
    const auto endOf = [&](size_t k) { return k + 1 < parts.size() ? firstOf(k + 1) : counted; };
    const bool whole = ReadVCardsParts(
        parts, [&](size_t k, InterchangeContact& c) {
          const size_t at = firstOf(k) + taken[k]++;
          if (at >= endOf(k)) return;  // more than were counted: read whole below
          partsRead[k].Make(c, phoneFormat, read.contacts[at], read.records[at], read.nameParts[at], taken[k] - 1,
                            endOf(k) - firstOf(k));
        },
        [&](size_t k) {
          const size_t first = firstOf(k), n = std::min(taken[k], endOf(k) - first);
          RecordFingerprints(read.records.data() + first, n, read.prints.data() + first);
        },
        &crew);
    bool asCounted = whole;
    for (size_t k = 0; k < parts.size(); ++k) asCounted = asCounted && taken[k] == endOf(k) - firstOf(k);
    if (asCounted) {
      for (size_t k = 0; k < parts.size(); ++k) read.AppendKept(std::move(partsRead[k]), firstOf(k));
      return;
    }
  }
  // Room for as many as the file begins, or the limit: a few words each.
  read = ReadContacts();
  read.Reserve(std::min(CardsBegun(text), kMostContacts));
  ReadVCardsEach(text, [&](InterchangeContact& c) {
    if (!takeNone) read.Take(c, phoneFormat);
  });
  read.MakePrints();
}

// The cards of a vCard file read while the book is opened beside them (but
// for a configuration that failed: nothing is opened then). A failure of
// the reading comes first, then the configuration's, as without the
// opening; the book is then closed as it was found.
void ReadCardsWhileOpening(std::string_view text, char phoneFormat, const std::exception_ptr& configFault,
                           const DataSetChoice& choice, ReadContacts& read, ContactBook& book,
                           ImportOpening& opening) {
  std::exception_ptr readFault;
  // The reading threads are made on the opening's thread while this one
  // cuts the file and makes room for its contacts: once the book is open
  // and its journal begun, so that the journal's flush (the first of the
  // run, which takes the file system's pending work along) has the reading's
  // time to end in.
  SideCrew crew;
  RunSideBySide(configFault ? 1 : 2, [&](size_t k) {
    if (k == 1) {
      OpenBookForImport(book, choice, opening);
      return crew.Make(ReadingThreadsFor(text) - 1);
    }
    try {
      ReadCardsOfFile(text, phoneFormat, configFault != nullptr, read, crew);
    } catch (...) {
      readFault = std::current_exception();
    }
  });
  if (readFault || configFault) {
    CloseBookUntouched(book, opening);
    std::rethrow_exception(readFault ? readFault : configFault);
  }
  if (opening.fault) std::rethrow_exception(opening.fault);
}

std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

Outcome RunImport(const Options& o, const std::string& programDir, std::string_view inputText) {
  Outcome out;
  // The configuration is read first, but a fault in it is raised only
  // after the input: a malformed input is the first thing said.
  std::exception_ptr configFault;
  char phoneFormat = 0;
  try {
    phoneFormat = ConfiguredPhoneFormat(programDir);
  } catch (...) {
    configFault = std::current_exception();
  }
  // Each contact becomes its record as it is read, and what the import
  // needs no more is dropped at once: the cards of a file are never all
  // held. The whole input is read before the data set is touched: a
  // malformed one changes nothing.
  ReadContacts read;
  const auto take = [&](InterchangeContact& c) {
    if (!configFault) read.Take(c, phoneFormat);
  };
  const DataSetChoice choice = ChooseDataSet(o, programDir);
  auto bookHeld = std::make_unique<ContactBook>();  // left for the process's end
  ContactBook& book = *bookHeld;
  ImportOpening opening;  // a vCard file's: the book is opened while it is read
  const bool openedBeside = o.vdir.empty() && o.format != Format::Csv;
  if (openedBeside) {
    ReadCardsWhileOpening(inputText, phoneFormat, configFault, choice, read, book, opening);
  } else {
    std::vector<InterchangeContact> cards = !o.vdir.empty() ? CardsOfFolder(o.vdir) : ReadCsvContacts(inputText);
    read.Reserve(cards.size());
    for (InterchangeContact& c : cards) take(c);
    read.MakePrints();
    if (configFault) std::rethrow_exception(configFault);
  }
  // A UID twice in the input: the later card is the one taken.
  std::vector<ReadContact>& contacts = read.contacts;
  std::vector<ContactRecord>& records = read.records;
  std::vector<CardDetails>& details = read.details;
  out.messages.insert(out.messages.end(), read.messages.begin(), read.messages.end());
  std::vector<bool> taken(contacts.size(), true);
  std::unordered_map<std::string_view, size_t> lastOfUid;
  lastOfUid.reserve(contacts.size());
  for (size_t i = 0; i < contacts.size(); ++i) {
    if (contacts[i].uid.empty()) continue;
    auto [at, fresh] = lastOfUid.try_emplace(contacts[i].uid, i);
    if (fresh) continue;
    taken[at->second] = false;
    out.messages.push_back(contacts[at->second].where + ": left out: " + contacts[i].where + " has the same UID");
    at->second = i;
  }
  if (openedBeside) {
    out.messages.insert(out.messages.end(), opening.messages.begin(), opening.messages.end());
  } else {
    OpenBook(book, choice, true, out.messages);
  }
  BookChanges ch;
  std::vector<size_t> changeOf, addOf;  // the contact of each change and add
  std::unordered_map<std::string_view, int> recordOfUid;  // the contacts the data set holds, found once
  for (const ContactExtras& e : book.extras.entries)
    if (e.record != 0) recordOfUid.emplace(e.uid, e.record);
  // Most contacts are adds, in the order read: their records and details
  // move up in place and are handed over whole, never copied.
  size_t adds = 0;
  ch.addUids.reserve(contacts.size());
  const auto detailsOf = [&](size_t i) { return i < details.size() ? std::move(details[i]) : CardDetails(); };
  for (size_t i = 0; i < contacts.size(); ++i) {
    if (!taken[i]) continue;
    const auto held = contacts[i].uid.empty() ? recordOfUid.end() : recordOfUid.find(contacts[i].uid);
    if (held != recordOfUid.end()) {
      ch.changes.push_back({held->second, records[i]});
      ch.changeDetails.push_back(detailsOf(i));
      changeOf.push_back(i);
    } else {
      // Every place before i is taken care of already; an add past the end
      // of the details has none.
      if (adds != i) {
        records[adds] = records[i];
        read.nameParts[adds] = std::move(read.nameParts[i]);
        read.prints[adds] = read.prints[i];
      }
      if (adds < details.size()) details[adds] = detailsOf(i);
      ch.addUids.push_back(std::move(contacts[i].uid));
      addOf.push_back(i);
      ++adds;
    }
  }
  records.resize(adds);
  read.nameParts.resize(adds);
  read.prints.resize(adds);
  details.resize(std::min(details.size(), adds));
  ch.adds = std::move(records);
  ch.addDetails = std::move(details);
  ch.addNameParts = std::move(read.nameParts);
  ch.addPrints = std::move(read.prints);
  const BookOutcome result = ApplyBookChangesAndSaveExtras(book, std::move(ch));
  CloseBook(book);
  int added = 0, updated = 0, skipped = 0;
  for (size_t k = 0; k < changeOf.size(); ++k) {
    if (result.changed[k] == ChangeOutcome::Changed) {
      ++updated;
    } else {
      ++skipped;
      out.messages.push_back(Skipped(contacts[changeOf[k]], true));
    }
  }
  for (size_t k = 0; k < addOf.size(); ++k) {
    if (result.added[k] == StoreOutcome::Stored) {
      ++added;
    } else {
      ++skipped;
      out.messages.push_back(Skipped(contacts[addOf[k]], result.added[k] == StoreOutcome::EmptyName));
    }
  }
  const std::string& base = book.choice.dataFileBase;
  if (std::string summary = LeftOutSummary(read.leftOut, Base(book.extras.fileName)); !summary.empty())
    out.messages.push_back(summary);
  out.messages.push_back(std::to_string(added) + " contacts added to " + base +
                         (updated ? ", " + std::to_string(updated) + " updated" : std::string()) +
                         (skipped ? ", " + std::to_string(skipped) + " skipped" : std::string()));
  out.status = skipped ? kStatusSkipped : 0;
  // The contacts, the book and their indexes: thousands of pieces, freed at
  // once by a short run's end.
  LeaveForExit(read);
  LeaveForExit(ch);
  LeaveForExit(lastOfUid);
  LeaveForExit(recordOfUid);
  LeaveForExit(bookHeld);
  return out;
}

}  // namespace vel::convert
