#include "store/contact_extras.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/core/run_time_error.h"
#include "platform/files/whole_file.h"
#include "store/contact_uid.h"
#include "store/hex_text.h"
#include "store/uid_set.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr std::string_view kHeader = "VELLAMOR-EXTRAS 1";
// Far larger than 799 contacts' cards with pictures: a guard against reading
// something else entirely.
constexpr size_t kLargestFile = size_t{64} << 20;
constexpr char kHex[] = "0123456789ABCDEF";

// A carried line: only "%" and line breaks escaped.
void AppendEscapedLine(std::string& out, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t mark = std::min(text.find_first_of("%\n\r", at), text.size());
    out.append(text.substr(at, mark - at));  // the run up to the next escape at once
    if (mark == text.size()) break;
    const auto c = static_cast<unsigned char>(text[mark]);
    const char escape[] = {'%', kHex[c >> 4], kHex[c & 15]};
    out.append(escape, 3);
    at = mark + 1;
  }
}

[[noreturn]] void Damaged(const std::string& fileName, int line, const std::string& what) {
  RaiseError(kErrBadFileFormat,
             fileName + ": damaged extras file, line " + std::to_string(line) + ": " + what +
                 " (nothing was changed; move the file away to go on without the extras)");
}

bool ParseEntryLine(std::string_view line, ContactExtras& e) {
  std::array<std::string_view, 5> t;  // the most a line of the format has
  const size_t count = SplitAtBlanks(line, t.data(), t.size());
  const bool attached = t[0] == "contact";
  e.unreported = t[0] == "aside!";
  if (count != (attached ? 5u : 4u) || (!attached && t[0] != "aside" && !e.unreported)) return false;
  size_t at = 1;
  if (attached) {
    const std::string_view n = t[at++];
    if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string_view::npos) return false;
    e.record = 0;
    for (char digit : n) e.record = e.record * 10 + (digit - '0');
    if (e.record < 1 || e.record > kMaxNames) return false;
  }
  if (!PercentUnescape(t[at++], e.uid) || e.uid.empty()) return false;
  if (!ParseHex64(t[at++], e.fingerprint)) return false;
  return PercentUnescape(t[at], e.namePart) && e.namePart.size() == static_cast<size_t>(kNamePartWidth);
}

// The lines that begin an entry (all but the header and the carried lines):
// room for the entries at once, not copied as the list grows.
size_t EntryLines(std::string_view bytes) {
  size_t count = 0;
  for (size_t at = 0; at < bytes.size();) {
    if (bytes[at] != ' ') ++count;
    const size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return count;
}

// The first attached entry whose UID an attached entry before it holds
// already, or entries.size() when every UID is held once.
size_t SecondAttachedUid(const std::vector<ContactExtras>& entries) {
  UidSet held;
  for (size_t k = 0; k < entries.size(); ++k)
    if (entries[k].record != 0 && !held.Insert(entries[k].uid)) return k;
  return entries.size();
}

void ParseExtras(ExtrasFile& f, std::string_view bytes) {
  if (!bytes.empty() && bytes.back() != '\n') Damaged(f.fileName, 0, "the last line has no end");
  std::vector<bool> recordTaken(kMaxNames + 1);
  std::vector<int> lineOf;  // of each entry, for the check of the UIDs below
  const size_t entries = EntryLines(bytes);
  f.entries.reserve(entries);
  lineOf.reserve(entries);
  int number = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    const std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    if (number == 1) {
      if (line != kHeader) Damaged(f.fileName, number, "not an extras file");
      continue;
    }
    if (line.starts_with("  ")) {
      if (f.entries.empty()) Damaged(f.fileName, number, "a line before any contact");
      std::string text;
      if (!PercentUnescape(line.substr(2), text)) Damaged(f.fileName, number, "a broken % escape");
      f.entries.back().lines.push_back(std::move(text));
      continue;
    }
    // Read in its place: a damaged line ends the load, entries and all.
    ContactExtras& e = f.entries.emplace_back();
    if (!ParseEntryLine(line, e)) Damaged(f.fileName, number, "not a contact line");
    if (e.record != 0 && recordTaken[static_cast<size_t>(e.record)])
      Damaged(f.fileName, number, "a second entry for one record");
    if (e.record != 0) recordTaken[static_cast<size_t>(e.record)] = true;
    lineOf.push_back(number);
  }
  if (number == 0) Damaged(f.fileName, 1, "empty");
  const size_t twice = SecondAttachedUid(f.entries);
  if (twice < f.entries.size()) Damaged(f.fileName, lineOf[twice], "a second contact with one UID");
}

// unreported: by the program's store, which cannot say so; the next check does.
void PutAside(ContactExtras& e, bool unreported = false) {
  e.record = 0;
  e.unreported = unreported;
}

}  // namespace

std::string ExtrasFileNameOf(const std::string& dataFileName) { return dataFileName + ".extras"; }

std::string ExtrasFileNameOf(const DataSet& ds) {
  return ExtrasFileNameOf(ds.dataFile.path.empty() ? ds.dataFileName : ds.dataFile.path);
}

ExtrasFile LoadExtras(const std::string& fileName) {
  ExtrasFile f;
  f.fileName = fileName;
  std::string bytes;
  f.found = ReadWholeFile(fileName, kLargestFile, bytes);
  if (!f.found) return f;
  if (bytes.size() > kLargestFile) Damaged(fileName, 0, "larger than any extras file");
  ParseExtras(f, bytes);
  f.bytesSeen = std::move(bytes);
  return f;
}

std::string ExtrasImage(const ExtrasFile& f) {
  // Room for it all at once: about its size before any escape.
  constexpr size_t kContactLine = 100;
  size_t room = kHeader.size() + 1;
  for (const ContactExtras& e : f.entries) {
    room += kContactLine + e.uid.size();
    for (const std::string& line : e.lines) room += line.size() + 3;
  }
  std::string out;
  out.reserve(room);
  out += kHeader;
  out += '\n';
  for (const ContactExtras& e : f.entries) {
    if (e.record != 0) {
      out += "contact ";
      out += std::to_string(e.record);
      out += ' ';
    } else {
      out += e.unreported ? "aside! " : "aside ";
    }
    AppendPercentToken(out, e.uid);
    out += ' ';
    AppendHex64(out, e.fingerprint);
    out += ' ';
    if (e.namePart.size() == static_cast<size_t>(kNamePartWidth)) {
      AppendPercentToken(out, e.namePart);
    } else {
      AppendPercentToken(out, PadTo(e.namePart, kNamePartWidth));
    }
    out += '\n';
    for (const std::string& line : e.lines) {
      out += "  ";
      AppendEscapedLine(out, line);
      out += '\n';
    }
  }
  return out;
}

namespace {
// The file's image when it must be written: it differs from what was read
// or last written (a data set without extras gets no file).
std::optional<std::string> ImageToWrite(const ExtrasFile& f) {
  if (!f.found && f.entries.empty()) return std::nullopt;
  std::string image = ExtrasImage(f);
  if (f.found && image == f.bytesSeen) return std::nullopt;
  return image;
}
}  // namespace

void SaveExtras(ExtrasFile& f) {
  std::optional<std::string> image = ImageToWrite(f);
  if (!image) return;
  ReplaceFileAtomically(f.fileName, *image);
  f.found = true;
  f.bytesSeen = std::move(*image);
}

std::unique_ptr<PendingReplacement> StartExtrasSave(const ExtrasFile& f, std::unique_ptr<ReplacementTemporary> made) {
  std::optional<std::string> image = ImageToWrite(f);
  if (!image) return nullptr;
  // The place of an error is this statement, not one inside make_unique.
  return std::make_unique<PendingReplacement>(f.fileName, std::move(*image), NameLookup::AnyCase, ErrorPlace{},
                                              std::move(made));
}

void FinishExtrasSave(ExtrasFile& f, PendingReplacement& pending) {
  pending.Finish();
  f.found = true;
  f.bytesSeen = pending.TakeContent();
}

ContactExtras* ExtrasOfRecord(ExtrasFile& f, int r) {
  for (ContactExtras& e : f.entries)
    if (e.record == r && r != 0) return &e;
  return nullptr;
}

ContactExtras* ExtrasOfUid(ExtrasFile& f, std::string_view uid) {
  for (ContactExtras& e : f.entries)
    if (e.record != 0 && e.uid == uid) return &e;
  return nullptr;
}

bool SamePerson(const ContactExtras& e, const ContactRecord& now) {
  // The name part first: almost every contact still has it, and it costs a
  // fraction of the fingerprint of the whole record (every contact is
  // checked at each export and import).
  char made[kNamePartWidth];
  PutNamePart(made, now);
  const std::string_view name(made, sizeof made);
  const bool sameName = e.namePart.size() == static_cast<size_t>(kNamePartWidth)
                            ? name == e.namePart
                            : name == PadTo(e.namePart, kNamePartWidth);
  return sameName || RecordFingerprint(now) == e.fingerprint;
}

bool CheckExtras(ExtrasFile& f, DataSet& ds, std::vector<std::string>& messages) {
  if (f.entries.empty()) return false;
  // The whole data file in one read: a check touches every record.
  RecordImage records;
  records.Read(ds.dataFile);
  return CheckExtras(f, ds, records, messages);
}

bool CheckExtras(ExtrasFile& f, const DataSet& ds, const RecordImage& records, std::vector<std::string>& messages) {
  if (f.entries.empty()) return false;
  const std::string base = f.fileName.substr(f.fileName.rfind('/') + 1);
  const auto held = HeldRecords(ds.keys);  // one pass over the list, not one per entry
  bool changed = false;
  ContactRecord now;
  for (ContactExtras& e : f.entries) {
    if (e.record == 0 && e.unreported) {
      messages.push_back(base + ": the contact \"" + TrimTrailing(e.namePart) +
                         "\" lost its record to another program's change before the program stored it: its UID " +
                         e.uid + " and card details are kept aside, attached to no one");
      e.unreported = false;
      changed = true;
    }
    if (e.record == 0) continue;
    // Made only for an entry that goes aside: most are where they were.
    auto was = [&e] { return "the contact of record " + std::to_string(e.record) + ", \"" + TrimTrailing(e.namePart) + "\","; };
    if (!held[static_cast<size_t>(e.record)]) {
      messages.push_back(base + ": " + was() + " is gone from the key list (another program deleted it): its UID " + e.uid +
                         " and card details are kept aside, attached to no one");
      PutAside(e);
      changed = true;
      continue;
    }
    records.Get(e.record, now);
    if (SamePerson(e, now)) continue;
    messages.push_back(base + ": " + was() + " now holds \"" + TrimTrailing(BuildNamePart(now)) +
                       "\" (another program changed it): its UID " + e.uid +
                       " and card details are kept aside, attached to no one");
    PutAside(e);
    changed = true;
  }
  return changed;
}

ContactExtras& NoteStored(ExtrasFile& f, int r, const ContactRecord& before, const ContactRecord& now) {
  ContactExtras* e = ExtrasOfRecord(f, r);
  if (e != nullptr && !SamePerson(*e, before)) {
    PutAside(*e, true);
    e = nullptr;
  }
  if (e == nullptr) e = &NoteFresh(f, r, NewContactUid());
  e->fingerprint = RecordFingerprint(now);
  e->namePart = BuildNamePart(now);
  return *e;
}

ContactExtras& NoteFresh(ExtrasFile& f, int r, std::string uid) {
  ContactExtras& fresh = f.entries.emplace_back();
  fresh.record = r;
  fresh.uid = std::move(uid);
  return fresh;
}

void NoteDeleted(ExtrasFile& f, int r, const ContactRecord& before) {
  ContactExtras* e = ExtrasOfRecord(f, r);
  if (e == nullptr) return;
  if (!SamePerson(*e, before)) {
    PutAside(*e, true);
    return;
  }
  f.entries.erase(f.entries.begin() + (e - f.entries.data()));
}

ExtrasUpdate::ExtrasUpdate(const DataSet& ds) : file(LoadExtras(ExtrasFileNameOf(ds))) {}

void ExtrasUpdate::Stored(int r, const ContactRecord& before, const ContactRecord& now) {
  NoteStored(file, r, before, now);
  SaveExtras(file);
}

void ExtrasUpdate::Deleted(int r, const ContactRecord& before) {
  NoteDeleted(file, r, before);
  SaveExtras(file);
}

}  // namespace vel
