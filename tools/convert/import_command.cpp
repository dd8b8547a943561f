// import: the cards or rows of a file (or of every card file in a folder)
// into a data set, all under one lock with one save of its key file. A card
// whose UID a contact holds already updates that contact; every other one is
// added, keeping its UID. What the record cannot hold is kept in the extras
// file.
#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>

#include "contact_book.h"
#include "csv.h"
#include "input_error.h"
#include "reader_limits.h"
#include "vcard_read.h"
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

std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

Outcome RunImport(const Options& o, const std::string& programDir, const std::string& inputText) {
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
  std::vector<ReadContact> contacts;
  std::vector<ContactRecord> records;
  // The details of the contacts before details.size(); those after it have
  // none (most cards need none: then no room is taken for them at all).
  std::vector<CardDetails> details;
  LeftOutCount leftOut;
  FieldTexts used;  // one set of strings for every contact: their room is kept
  FieldsAsGiven asGiven;
  const auto take = [&](InterchangeContact& c) {
    if (configFault) return;
    out.messages.insert(out.messages.end(), c.notices.begin(), c.notices.end());
    records.push_back(RecordFromContact(c, phoneFormat, out.messages, &used, &asGiven));
    CardDetails d = DetailsOfCard(c, used, records.back(), &asGiven);
    if (d.hasFields || !d.lines.empty()) {
      if (details.empty()) details.reserve(records.capacity());
      details.resize(records.size() - 1);
      details.push_back(std::move(d));
    }
    leftOut.Add(c);
    contacts.push_back({std::move(c.uid), std::move(c.where)});
  };
  if (!o.vdir.empty() || o.format == Format::Csv) {
    std::vector<InterchangeContact> read = !o.vdir.empty() ? CardsOfFolder(o.vdir) : ReadCsvContacts(inputText);
    const size_t n = read.size();
    contacts.reserve(n);
    records.reserve(n);
    for (InterchangeContact& c : read) take(c);
  } else {
    // Room for as many as the file begins, or the limit: a few words each.
    const size_t n = std::min(CardsBegun(inputText), kMostContacts);
    contacts.reserve(n);
    records.reserve(n);
    ReadVCardsEach(inputText, take);
  }
  if (configFault) std::rethrow_exception(configFault);
  // A UID twice in the input: the later card is the one taken.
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
  ContactBook book;
  OpenBook(book, ChooseDataSet(o, programDir), true, out.messages);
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
      if (adds != i) records[adds] = records[i];
      if (adds < details.size()) details[adds] = detailsOf(i);
      ch.addUids.push_back(std::move(contacts[i].uid));
      addOf.push_back(i);
      ++adds;
    }
  }
  records.resize(adds);
  details.resize(std::min(details.size(), adds));
  ch.adds = std::move(records);
  ch.addDetails = std::move(details);
  const BookOutcome result = ApplyBookChangesAndSaveExtras(book, ch);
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
  if (std::string summary = LeftOutSummary(leftOut, Base(book.extras.fileName)); !summary.empty())
    out.messages.push_back(summary);
  out.messages.push_back(std::to_string(added) + " contacts added to " + base +
                         (updated ? ", " + std::to_string(updated) + " updated" : std::string()) +
                         (skipped ? ", " + std::to_string(skipped) + " skipped" : std::string()));
  out.status = skipped ? kStatusSkipped : 0;
  return out;
}

}  // namespace vel::convert
