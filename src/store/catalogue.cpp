/*
 * Keeps an index of numbered data sets in which a new entry's record position is also its file
 * number, so giving out a number means claiming a record. OpenCatalogue comes first, since it puts
 * records 1 and 2 in place. BuildCatalogueList then reads to the end for the lines to show and the
 * first free record. CreateCatalogueEntry takes that record as a starting point and searches again
 * under the lock, because the list is built without one.
 */
#include "store/catalogue.h"

#include <cmath>

#include "platform/core/numeric_value.h"
#include "store/data_set.h"
#include "ui/text.h"

namespace vel {

namespace {

constexpr char kCheckMark = static_cast<char>(251);
constexpr char kFoundDescription[] = "(found)";

CatalogueRecord ReadCatalogueRecord(RecordFile& f, int n) {
  CatalogueRecord r;
  ReadRecordAt(f, n, r.bytes.data());
  return r;
}

// Record 1 or 2 as it must be: its fixed description, its own number, in use.
void EnsureFixedRecord(RecordFile& f, int n, std::string_view description) {
  const CatalogueRecord r = ReadCatalogueRecord(f, n);
  // The length 2 is given because a plain literal would end at its 0x00 byte, and a description of
  // zeros would not count as blank.
  const bool blank = r.Description().find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
  if (blank || !r.InUse() || FileNumberOf(r) != n)
    WriteRecordAt(f, n, MakeCatalogueRecord(description, n).bytes.data());
}

// Either file alone makes the number taken, so a key file left without its data file is not
// overwritten.
bool DataSetFilesExist(const std::string& programDir, int number) {
  return FileExists(programDir, DataFileNameOf(number)) || FileExists(programDir, KeyFileNameOf(number));
}

// The first record from n on that is not in use; a record past the end is
// not, so there always is one.
int FreeRecordFrom(RecordFile& f, int n) {
  while (ReadCatalogueRecord(f, n).InUse()) ++n;
  return n;
}

int CreateLocked(RecordFile& f, const std::string& programDir, int freeRecord, std::string_view description) {
  // Another copy may have taken the free record since the list was built.
  int n = FreeRecordFrom(f, freeRecord);
  // With record 5 free but VELLAMOR.005 on the disk, record 5 becomes "(found)" and the search
  // goes on from 6.
  for (; n <= kHighestFileNumber && DataSetFilesExist(programDir, n); n = FreeRecordFrom(f, n + 1))
    WriteRecordAt(f, n, MakeCatalogueRecord(kFoundDescription, n).bytes.data());
  if (n > kHighestFileNumber) return 0;
  // Claimed before the files are made: if making them fails, the number stays in use and is passed
  // over from then on.
  WriteRecordAt(f, n, MakeCatalogueRecord(description, n).bytes.data());
  CreateDataSetFiles(programDir + DataFileNameOf(n), programDir + KeyFileNameOf(n));
  return n;
}

}  // namespace

// The number must not exceed 999: a fourth digit would fall on offset 43, where the "Y" belongs,
// and the record would read as not in use.
CatalogueRecord MakeCatalogueRecord(std::string_view description, int number) {
  CatalogueRecord r;
  const std::string fields = PadTo(description, kDescriptionWidth) + ThreeDigits(number) + "Y";
  fields.copy(r.bytes.data(), fields.size());
  return r;
}

std::string ThreeDigits(int number) {
  std::string s = std::to_string(number);
  return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

int FileNumberOf(const CatalogueRecord& r) {
  const double v = RoundHalfEven(NumericValue(r.NumberField()));
  return (v >= 1 && v <= kHighestFileNumber) ? static_cast<int>(v) : 0;
}

std::string DataFileNameOf(int number) {
  return number == kDefaultFileNumber ? "VELLAMOR.DAT" : "VELLAMOR." + ThreeDigits(number);
}

std::string KeyFileNameOf(int number) {
  return number == kDefaultFileNumber ? "VELLAMOR.KEY" : "VELLKEY." + ThreeDigits(number);
}

void OpenCatalogue(RecordFile& f, const std::string& programDir) {
  OpenRecordFile(f, programDir + kCatalogueName, kCatalogueRecordBytes);
  EnsureFixedRecord(f, kNewFileNumber, "** Create a NEW File **");
  EnsureFixedRecord(f, kDefaultFileNumber, "Default File");
}

int CatalogueRecordCount(const RecordFile& f) {
  // 700 bytes are 2.73 records and count as 3.
  return static_cast<int>(RoundHalfEven(static_cast<double>(FileLength(f)) / kCatalogueRecordBytes));
}

std::string PickListItem(int number, std::string_view description, int currentNumber) {
  return " " + ThreeDigits(number) + " " + PadTo(description, kDescriptionWidth) +
         (number == currentNumber ? kCheckMark : ' ');
}

CatalogueList BuildCatalogueList(RecordFile& f, const std::string& programDir, int currentNumber) {
  CatalogueList list;
  int n = 0;
  do {
    const CatalogueRecord r = ReadCatalogueRecord(f, ++n);
    if (r.InUse()) {
      const int number = FileNumberOf(r);
      // A hidden record is still in use, so its number is not offered as free.
      const bool hidden = number == 0 || (number >= 3 && !FileExists(programDir, DataFileNameOf(number)));
      if (!hidden) list.items.push_back(PickListItem(number, r.Description(), currentNumber));
    } else if (list.freeRecord == 0) {
      list.freeRecord = n;
    }
  } while (!f.endOfFile);
  // A torn last record still in use: the record after it is the first free one.
  if (list.freeRecord == 0) list.freeRecord = n + 1;
  return list;
}

int CreateCatalogueEntry(RecordFile& f, const std::string& programDir, int freeRecord,
                         std::string_view description) {
  // Answered without taking the lock; CreateLocked tests the limit again, as its search can run
  // past 999.
  if (freeRecord > kHighestFileNumber) return 0;
  LockExclusive(f);
  try {
    const int n = CreateLocked(f, programDir, freeRecord, description);
    Unlock(f);
    return n;
  } catch (...) {
    Unlock(f);
    throw;
  }
}

}  // namespace vel
