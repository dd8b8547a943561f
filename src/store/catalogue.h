// The file catalogue "VELLAMOR.IND": one 256-byte record per data set, in the
// program directory. Record 1 is the pseudo-entry that creates a new data set,
// record 2 the default data set (VELLAMOR.DAT / VELLAMOR.KEY); every later
// record names the data set "VELLAMOR.nnn" / "VELLKEY.nnn", where nnn is the
// record's own number. Entries are never deleted, so a number is never given
// out twice.
//
// A file number always reaches a file name as the three digits of the
// numeric value of the record's number field, never as the bytes stored.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace vel {

inline constexpr int kCatalogueRecordBytes = 256;
inline constexpr int kDescriptionWidth = 40;
inline constexpr int kHighestFileNumber = 999;  // three digits name no more
inline constexpr int kNewFileNumber = 1, kDefaultFileNumber = 2;
inline constexpr int kWaitNoticeAbove = 25;  // records; a longer list takes a while
inline constexpr char kCatalogueName[] = "VELLAMOR.IND";

namespace cat {
inline constexpr int kDescription = 0, kNumber = 40, kNumberWidth = 3, kInUse = 43;
}

struct CatalogueRecord {
  std::array<char, kCatalogueRecordBytes> bytes;
  CatalogueRecord() { bytes.fill(' '); }
  std::string_view Description() const { return {bytes.data() + cat::kDescription, kDescriptionWidth}; }
  std::string_view NumberField() const { return {bytes.data() + cat::kNumber, cat::kNumberWidth}; }
  bool InUse() const { return bytes[cat::kInUse] == 'Y'; }
};

// A record in use: the description cut or padded to 40, the number as three
// digits, "Y", the filler blank.
CatalogueRecord MakeCatalogueRecord(std::string_view description, int number);
// "001" for 1: the three digits with leading zeros.
std::string ThreeDigits(int number);
// The numeric value of the number field, rounded; 0 when it is not a number
// from 1 to 999 (such a record can name no file).
int FileNumberOf(const CatalogueRecord& r);

// The files of the data set with that number: 2 is "VELLAMOR.DAT" and
// "VELLAMOR.KEY", any other "VELLAMOR.nnn" and "VELLKEY.nnn".
std::string DataFileNameOf(int number);
std::string KeyFileNameOf(int number);

// Closes f if open and opens (or creates) the catalogue in programDir; then
// rewrites record 1 or 2 when it is blank or damaged (not in use, or holding
// another number) with its fixed content.
void OpenCatalogue(RecordFile& f, const std::string& programDir);
// The catalogue's length in records, rounded to the nearest whole number.
int CatalogueRecordCount(const RecordFile& f);

// One line of the pick list: a blank, the three digits, a blank, the
// 40-character description and the check mark (251) when the number is the
// current one, else a blank: 46 characters.
std::string PickListItem(int number, std::string_view description, int currentNumber);

struct CatalogueList {
  std::vector<std::string> items;  // pick list items, in record order
  int freeRecord = 0;              // the first record not in use
};

// Reads every record up to and including the first read past the end. A
// record in use is listed unless its number is 3 or more and its data file is
// missing, or its number can name no file; the first record not in use (the
// read past the end at the latest) is the free record.
CatalogueList BuildCatalogueList(RecordFile& f, const std::string& programDir, int currentNumber);

// Creates a data set under the catalogue's lock, so that two copies never
// take the same number: from the free record on, the first record not in use
// whose number has neither a "VELLAMOR." nor a "VELLKEY." file gets the
// description; each number passed over because its files exist is recorded
// in use as "(found)", so its data set is listed again. Then the data file is
// created empty and the key file holds an empty key list. Returns the new
// number, or 0 (nothing created) when it would be above 999.
int CreateCatalogueEntry(RecordFile& f, const std::string& programDir, int freeRecord,
                         std::string_view description);

}  // namespace vel
