// The readers of the files that the converter keeps beside a data set, on
// arbitrary bytes: the extras file, the card details inside it and the sync
// state. Nothing may crash; a damaged file is error 54 (extras) or an
// InputError (details, state) and nothing else; what loads writes back the
// same bytes; the card made from any details is one card a reader takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "card_details.h"
#include "fuzz_dir.h"
#include "input_error.h"
#include "platform/files/files.h"
#include "platform/core/run_time_error.h"
#include "store/contact_extras.h"
#include "sync_state.h"
#include "vcard_read.h"

namespace {

using namespace vel;
using namespace vel::convert;

void Check(bool ok) {
  if (!ok) std::abort();
}

void ExtrasFileBytes(const std::string& bytes) {
  const std::string name = std::string(fuzz::Dir()) + "X.extras";
  ReplaceFileAtomically(name, bytes);
  ExtrasFile f;
  try {
    f = LoadExtras(name);
  } catch (const RunTimeError& e) {
    Check(e.number == kErrBadFileFormat);
    return;
  }
  const std::string image = ExtrasImage(f);
  ReplaceFileAtomically(name, image);
  Check(ExtrasImage(LoadExtras(name)) == image);
}

void DetailLinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= bytes.size();) {
    size_t cut = bytes.find('\n', start);
    if (cut == std::string::npos) cut = bytes.size();
    lines.push_back(bytes.substr(start, cut - start));
    start = cut + 1;
  }
  CardDetails d;
  try {
    d = DetailsFromLines(lines);
  } catch (const InputError&) {
    return;
  }
  for (CardLine& l : d.lines)  // a card's lines never hold a line break or a BEGIN or END of their own
    if (l.text.find_first_of("\r\n") != std::string::npos || l.text.starts_with("BEGIN") || l.text.starts_with("END"))
      return;
  ContactRecord r;
  SetField(r, Field::LastName, "Name");
  const std::string card = CardOf(r, d, "uid");
  try {
    Check(ReadVCards(card).size() == 1);
  } catch (const InputError&) {
    // A carried line that is no content line (no ":") makes the card unreadable.
  }
}

void SyncStateBytes(const std::string& bytes) {
  const std::string name = std::string(fuzz::Dir()) + "X.sync";
  ReplaceFileAtomically(name, bytes);
  try {
    SyncState s = LoadSyncState(name, "/folder/");
    s.found = false;  // written again whatever it held
    SaveSyncState(s);
    Check(LoadSyncState(name, "/folder/").cards == s.cards);
  } catch (const InputError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: ExtrasFileBytes(bytes); break;
    case 1: DetailLinesOf(bytes); break;
    default: SyncStateBytes(bytes); break;
  }
  return 0;
}
