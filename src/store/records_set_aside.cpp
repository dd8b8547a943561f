/*
 * Keeps the old contents of the records a bulk change rewrites past the end of the data file, so
 * that the change can be undone. They are read before the rewrite, written and flushed, then put
 * back if need be, and cut off last. Place, count and order come from the journal alone, so each
 * step needs the same one.
 */
#include "store/internal/records_set_aside.h"

#include <algorithm>
#include <vector>

#include "platform/files/record_runs.h"
#include "store/internal/first_record.h"

namespace vel {

namespace {
// The first record past both record 800 and the data file's old end: every
// record the change writes ends before it.
int AsideStart(const SaveJournal& j) {
  // Rounded up, then one further: an old length of 900 and a half records gives 902.
  const int64_t pastEnd = (std::max<int64_t>(j.dataLengthBefore, 0) + kRecordBytes - 1) / kRecordBytes + 1;
  return static_cast<int>(std::max<int64_t>(kMaxNames + 1, pastEnd));
}

int CountOf(const SaveJournal& j) { return static_cast<int>(j.changed.count()); }

int64_t LengthAfter(const SaveJournal& j) {
  int64_t end = j.dataLengthBefore;
  // Blanked records count too, since writing them can also lengthen the file.
  for (int r = 1; r <= kMaxNames; ++r)
    if (j.changed[size_t(r)] || j.deleted[size_t(r)]) end = std::max<int64_t>(end, int64_t(r) * kRecordBytes);
  return end;
}
}  // namespace

std::string OldContentsOf(DataSet& ds, const SaveJournal& j) {
  std::string old;
  ContactRecord rec;
  const bool endOfFile = ds.dataFile.endOfFile;
  for (int r = 1; r <= kMaxNames; ++r) {
    if (!j.changed[size_t(r)]) continue;
    ReadRecordAt(ds.dataFile, r, rec.bytes.data());
    old.append(rec.bytes.data(), rec.bytes.size());
  }
  ds.dataFile.endOfFile = endOfFile;
  return old;
}

void SetAsideRecords(DataSet& ds, const SaveJournal& j, const std::string& old) {
  if (old.empty()) return;
  // The count comes from the journal, so old must be what OldContentsOf made for the same j.
  WriteRecordRun(ds.dataFile, AsideStart(j), CountOf(j), old.data());
  FlushRecordFile(ds.dataFile);
}

void PutAsideRecordsBack(DataSet& ds, const SaveJournal& j) {
  const int count = CountOf(j);
  if (count == 0) return;
  std::vector<char> old(static_cast<size_t>(count) * kRecordBytes);
  const int whole = ReadRecordRun(ds.dataFile, AsideStart(j), count, old.data());
  // A copy that is short or fails its fingerprint is not used, and the records stay as they are.
  if (whole != count || Fingerprint({old.data(), old.size()}) != j.recordAfter) return;
  const char* next = old.data();
  // Ascending, as OldContentsOf read them: with 4 and 9 changed, the first copy goes to 4.
  for (int r = 1; r <= kMaxNames; ++r) {
    if (!j.changed[size_t(r)]) continue;
    WriteRecordAt(ds.dataFile, r, next);
    next += kRecordBytes;
  }
}

void DropAsideRecords(DataSet& ds, const SaveJournal& j) {
  const int64_t length = LengthAfter(j);
  if (FileLength(ds.dataFile) > length) TruncateFile(ds.dataFile, length);
}

}  // namespace vel
