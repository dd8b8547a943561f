#include <algorithm>

#include "convert_commands.h"
#include "platform/files/record_runs.h"

namespace vel::convert {

std::vector<StoredContact> ContactsInOrder(DataSet& ds, std::vector<std::string>& messages) {
  std::vector<StoredContact> contacts;
  BeginChange(ds);  // the lock, and the key list as another copy may have saved it
  try {
    // The whole data file in one read: an export touches every record.
    std::vector<char> image(static_cast<size_t>(kMaxNames) * kRecordBytes);
    ReadRecordRun(ds.dataFile, 1, kMaxNames, image.data());
    int entries = 0;  // room for them all at once: no copying as the list grows
    while (entries + 2 <= kMaxNames && !EntryIsFree(ds.keys, entries + 2)) ++entries;
    contacts.reserve(static_cast<size_t>(entries));
    for (int i = 2; i <= kMaxNames && !EntryIsFree(ds.keys, i); ++i) {
      const int r = RecordNumberOf(ds.keys, i);
      if (r == 0) {
        messages.push_back("key entry " + std::to_string(i) + " names no record: left out");
        continue;
      }
      StoredContact c{r, {}};
      const char* at = image.data() + static_cast<size_t>(r - 1) * kRecordBytes;
      std::copy(at, at + kRecordBytes, c.fields.bytes.begin());
      contacts.push_back(c);
    }
  } catch (...) {
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return contacts;
}

}  // namespace vel::convert
