#include "store/unnamed_records.h"

#include <string>
#include <vector>

#include "platform/files/record_runs.h"
#include "platform/core/run_time_error.h"
#include "store/internal/first_record.h"

namespace vel {

UnnamedRecords FindUnnamedRecords(DataSet& ds) {
  UnnamedRecords u;
  std::vector<char> all(static_cast<size_t>(kMaxNames) * kRecordBytes);
  ReadRecordRun(ds.dataFile, 1, kMaxNames, all.data());  // one read; 0x00 past the end
  const auto held = HeldRecords(ds.keys);
  std::string numbers;
  for (int r = 2; r <= kMaxNames; ++r) {
    if (held[static_cast<size_t>(r)]) continue;
    ContactRecord rec;
    const char* at = all.data() + static_cast<size_t>(r - 1) * kRecordBytes;
    std::copy(at, at + kRecordBytes, rec.bytes.begin());
    if (RecordIsBlank(rec)) continue;
    ++u.count;
    numbers += std::to_string(r) + " ";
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
