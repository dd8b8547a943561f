/*
 * Bounds what one input file can make the converter hold or quote: too many contacts raise an
 * error, other excess is cut.
 */
#include "reader_limits.h"

#include <algorithm>

#include "input_error.h"

namespace vel::convert {

void CheckContactCount(size_t count) {
  if (count > kMostContacts)
    throw InputError("more than " + std::to_string(kMostContacts) +
                     " contacts in one file (a data set holds at most 799): not imported");
}

std::string Shortened(std::string_view text) {
  if (text.size() <= kLongestQuoted) return std::string(text);
  // A two-byte character at bytes 59 and 60 moves the cut from 60 back to 59, so it is dropped
  // whole.
  size_t cut = kLongestQuoted;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;  // not inside a character
  return std::string(text.substr(0, cut)) + "...";
}

std::string Quoted(std::string_view text) { return "\"" + Shortened(text) + "\""; }

void AddNotice(InterchangeContact& c, const std::string& text) {
  if (c.notices.size() < kMostNotices) {
    c.notices.push_back(c.where + ": " + text);
  } else if (c.notices.size() == kMostNotices) {
    // This closing line makes the size 21, which neither test matches, so it is added once.
    c.notices.push_back(c.where + ": further notes on this contact left unsaid");
  }
}

void AddLeftOut(InterchangeContact& c, std::string_view name) {
  // Names are compared as cut: long ones alike up to there count as one.
  const std::string shown = Shortened(name);
  if (std::find(c.leftOut.begin(), c.leftOut.end(), shown) != c.leftOut.end()) return;
  if (c.leftOut.size() < kMostLeftOut) {
    c.leftOut.push_back(shown);
  } else {
    c.moreLeftOut = true;
  }
}

}  // namespace vel::convert
