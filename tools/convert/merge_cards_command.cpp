// merge-cards A B: vdirsyncer's conflict_resolution command. vdirsyncer
// meets a contact changed both in the folder that sync writes (A: what the
// program made of it) and on the server (B: a phone's change, say). As sync
// does for a conflict of its own, both files get A's fields and the further
// details of both cards (B's e-mail address, its birthday); the conflict is
// reported. vdirsyncer then stores the one card on both sides.
#include "card_details.h"
#include "code_page_text.h"
#include "convert_commands.h"
#include "input_error.h"
#include "platform/files/files.h"
#include "platform/files/whole_file.h"
#include "vcard_read.h"

namespace vel::convert {

namespace {

constexpr size_t kLargestCard = size_t{16} << 20;

InterchangeContact OneCard(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, kLargestCard, bytes)) throw InputError(path + ": no such file");
  std::vector<InterchangeContact> cards;
  try {
    cards = ReadVCards(bytes);
  } catch (const InputError& e) {
    throw InputError(path + ": " + e.what());
  }
  if (cards.size() != 1) throw InputError(path + ": holds " + std::to_string(cards.size()) + " cards, not one");
  return cards[0];
}

}  // namespace

Outcome RunMergeCards(const Options& o) {
  Outcome out;
  const InterchangeContact a = OneCard(o.inputFile), b = OneCard(o.outputFile);
  std::vector<std::string> notices;  // of the record's rules: nothing is stored here
  FieldTexts usedA, usedB;
  const ContactRecord recordA = RecordFromContact(a, 'Y', notices, &usedA);
  const ContactRecord recordB = RecordFromContact(b, 'Y', notices, &usedB);
  const CardDetails merged = MergedDetails(DetailsOfCard(a, usedA, recordA), DetailsOfCard(b, usedB, recordB));
  const std::string card = CardOf(recordA, merged, !a.uid.empty() ? a.uid : b.uid);
  ReplaceFileAtomically(o.inputFile, card);
  ReplaceFileAtomically(o.outputFile, card);
  const std::string name = !a.fullName.empty() ? a.fullName : a[Field::FirstName] + " " + a[Field::LastName];
  out.messages.push_back(name + " (" + (!a.uid.empty() ? a.uid : b.uid) +
                         "): changed on both sides: the fields of the first card kept, the further details of "
                         "both merged");
  return out;
}

}  // namespace vel::convert
