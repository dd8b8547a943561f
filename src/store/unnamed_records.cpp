#include "store/unnamed_records.h"

#include <array>
#include <string>

#include "platform/files/record_runs.h"
#include "platform/core/run_time_error.h"
#include "store/internal/first_record.h"

namespace vel {

namespace {
// Records are read a few at a time, and only where no key entry names them:
// a start over a full data set reads none, and none needs room for the whole
// file (236 KB of fresh pages, the larger part of the program's peak memory).
constexpr int kRecordsPerRead = 32;
}  // namespace

UnnamedRecords FindUnnamedRecords(DataSet& ds) {
  UnnamedRecords u;
  const auto held = HeldRecords(ds.keys);
  std::string numbers;
  std::array<char, static_cast<size_t>(kRecordsPerRead) * kRecordBytes> run;
  for (int r = 2; r <= kMaxNames;) {
    if (held[static_cast<size_t>(r)]) {
      ++r;
      continue;
    }
    int count = 1;
    while (count < kRecordsPerRead && r + count <= kMaxNames && !held[static_cast<size_t>(r + count)]) ++count;
    const int inside = ReadRecordRun(ds.dataFile, r, count, run.data());  // 0x00 past the end
    for (int i = 0; i < count; ++i) {
      ContactRecord rec;
      const char* at = run.data() + static_cast<size_t>(i) * kRecordBytes;
      std::copy(at, at + kRecordBytes, rec.bytes.begin());
      if (RecordIsBlank(rec)) continue;
      ++u.count;
      numbers += std::to_string(r + i) + " ";
    }
    if (inside < count) break;  // the rest lies past the end of the file
    r += count;
  }
  if (u.count == 0) return u;
  u.fingerprint = Fingerprint(numbers);
  const FirstRecord first = ReadFirstRecord(ds);
  u.told = first.use == FirstRecordUse::Told && first.told == u.fingerprint;
  return u;
}

void NoteUnnamedRecordsTold(DataSet& ds, uint64_t fingerprint) noexcept {
  try {
    BeginChange(ds);
    try {
      const FirstRecordUse use = ReadFirstRecord(ds).use;
      if (use == FirstRecordUse::Free || use == FirstRecordUse::Told) {
        std::string told;
        PutNumber(told, fingerprint, 8);
        WriteFirstRecord(ds, StampedRecord('T', told));
      }
    } catch (const RunTimeError&) {
    }
    EndChange(ds);
  } catch (const RunTimeError&) {
  }
}

std::string RebuildCommandFor(const DataSet& ds) {
  const std::string base = ds.dataFileName.substr(ds.dataFileName.rfind('/') + 1);
  std::string upper = base;
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  std::string command = "vellamor-convert rebuild --force";
  const std::string number = upper.size() > 9 ? upper.substr(9) : std::string();
  if (upper.rfind("VELLDATA.", 0) == 0) command += " --fileid " + number;
  if (upper.rfind("VELLAMOR.", 0) == 0 && upper != "VELLAMOR.DAT") command += " --catalogue " + number;
  return command;
}

}  // namespace vel
