#include "convert_commands.h"

namespace vel::convert {

std::vector<StoredContact> ContactsInOrder(DataSet& ds, std::vector<std::string>& messages) {
  std::vector<StoredContact> contacts;
  BeginChange(ds);  // the lock, and the key list as another copy may have saved it
  try {
    for (int i = 2; i <= kMaxNames && !EntryIsFree(ds.keys, i); ++i) {
      const int r = RecordNumberOf(ds.keys, i);
      if (r == 0) {
        messages.push_back("key entry " + std::to_string(i) + " names no record: left out");
        continue;
      }
      ReadRecord(ds, r);
      contacts.push_back({r, ds.record});
    }
  } catch (...) {
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return contacts;
}

}  // namespace vel::convert
