#include "convert_commands.h"
#include "store/record_image.h"

namespace vel::convert {

std::vector<int> RecordsInOrder(const KeyList& keys, std::vector<std::string>& messages) {
  int entries = 0;  // room for them all at once: no copying as the list grows
  while (entries + 2 <= kMaxNames && !EntryIsFree(keys, entries + 2)) ++entries;
  std::vector<int> records;
  records.reserve(static_cast<size_t>(entries));
  for (int i = 2; i < entries + 2; ++i) {
    const int r = RecordNumberOf(keys, i);
    if (r == 0) {
      messages.push_back("key entry " + std::to_string(i) + " names no record: left out");
      continue;
    }
    records.push_back(r);
  }
  return records;
}

std::vector<StoredContact> ContactsInOrder(DataSet& ds, std::vector<std::string>& messages) {
  std::vector<StoredContact> contacts;
  BeginChange(ds);  // the lock, and the key list as another copy may have saved it
  try {
    RecordImage records;  // the whole data file in one read: this touches every record
    records.Read(ds.dataFile);
    const std::vector<int> order = RecordsInOrder(ds.keys, messages);
    contacts.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
      contacts[k].record = order[k];
      records.Get(order[k], contacts[k].fields);
    }
  } catch (...) {
    EndChange(ds);
    throw;
  }
  EndChange(ds);
  return contacts;
}

}  // namespace vel::convert
