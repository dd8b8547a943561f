// Reading a large vCard file in parts at once, on a thread for each
// processor: the parse is most of an import's time, and the cards of one
// part owe nothing to those of another.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/side_by_side.h"
#include "vcard_read.h"

namespace vel::convert {

// A part of a file and where it begins, as counted before it is read.
struct CardsPart {
  std::string_view text;
  CardsPartStart start;
};

// The file (without its byte order mark) cut into at most `most` parts of
// about the same size, each cut where a line "END:VCARD" ends a card and
// the next line but for empty ones, "BEGIN:VCARD", begins one; their starts counted from the
// line breaks and card ends before them. One part when no cut is found.
std::vector<CardsPart> CardsPartsOf(std::string_view file, size_t most);

// The cards the parts were counted to hold, all together: where a part
// after the last would begin.
size_t CardsCounted(const std::vector<CardsPart>& parts);

// How many parts a file is best read in on this machine: two for each
// processor, of at most four, and none smaller than 16 KiB; one on a
// machine of one processor.
size_t CardsPartsFor(std::string_view file);

// The cards of the parts read at once, a thread for each processor (the
// calling one among them) taking the next part not yet read; take(k, card)
// is handed the cards of part k in order. True when every part
// was read whole and ended where the next was counted to begin, so that the
// cards came out as ReadVCardsEach gives them. False when a part raised an
// InputError or began elsewhere: what was taken is then to be dropped and
// the file read whole, which says its error as a reading from the top does.
// partRead(k), when given, is called on the thread that read part k, once
// it is read whole: work on what was taken of it goes on there.
// crew, when given, has the threads made for it (ReadingThreadsFor).
bool ReadVCardsParts(const std::vector<CardsPart>& parts,
                     const std::function<void(size_t part, InterchangeContact& card)>& take,
                     const std::function<void(size_t part)>& partRead = {}, SideCrew* crew = nullptr);

// The threads ReadVCardsParts reads the file's parts on at most, the
// calling one among them.
size_t ReadingThreadsFor(std::string_view file);

}  // namespace vel::convert
