#include "vcard_read_parts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

#include "input_error.h"

namespace vel::convert {

namespace {
constexpr std::string_view kBegin = "\nBEGIN:VCARD";
constexpr std::string_view kEnd = "END:VCARD";
constexpr size_t kMostThreads = 4;
constexpr size_t kPartsPerThread = 2;
constexpr size_t kLeastPartBytes = 16 << 10;

// The threads that read parts: one for each processor, at most four.
size_t ReadingThreads() { return std::min(ProcessorsToRunOn(), kMostThreads); }

bool LineBreakAt(std::string_view text, size_t at) { return at < text.size() && (text[at] == '\r' || text[at] == '\n'); }

// Where a cut at or after `from` goes: just before a line "BEGIN:VCARD"
// when the line before it, but for empty ones, is "END:VCARD". npos for none.
size_t CutFrom(std::string_view file, size_t from) {
  for (size_t at = file.find(kBegin, from); at != std::string_view::npos; at = file.find(kBegin, at + 1)) {
    if (!LineBreakAt(file, at + kBegin.size())) continue;
    std::string_view before = file.substr(0, at);
    if (before.ends_with('\r')) before.remove_suffix(1);
    while (before.ends_with('\n')) {  // empty lines between the cards
      before.remove_suffix(1);
      if (before.ends_with('\r')) before.remove_suffix(1);
    }
    if (before.ends_with(kEnd) && before.size() > kEnd.size() && before[before.size() - kEnd.size() - 1] == '\n')
      return at + 1;
  }
  return std::string_view::npos;
}

// Where the part after text begins, text beginning at start: a line for
// each line feed (the usual CR LF and LF), a card for each line "END:VCARD".
// A file of other line ends or marks is counted wrong and read whole.
CardsPartStart StartAfter(std::string_view text, CardsPartStart start) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
    ++p;
    ++start.lineNumber;
    const size_t left = static_cast<size_t>(end - p);
    if (left > kEnd.size() && std::memcmp(p, kEnd.data(), kEnd.size()) == 0 && (p[kEnd.size()] == '\r' || p[kEnd.size()] == '\n'))
      ++start.cardsBefore;
  }
  return start;
}
}  // namespace

std::vector<CardsPart> CardsPartsOf(std::string_view file, size_t most) {
  file = WithoutByteOrderMark(file);
  std::vector<size_t> cuts{0};
  for (size_t k = 1; k < most; ++k) {
    const size_t cut = CutFrom(file, std::max(file.size() / most * k, cuts.back()));
    if (cut == std::string_view::npos) break;
    cuts.push_back(cut);
  }
  cuts.push_back(file.size());
  std::vector<CardsPart> parts;
  CardsPartStart start;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    if (k > 0) start = StartAfter(parts.back().text, start);
    parts.push_back({file.substr(cuts[k], cuts[k + 1] - cuts[k]), start});
  }
  return parts;
}

size_t CardsCounted(const std::vector<CardsPart>& parts) {
  return parts.empty() ? 0 : StartAfter(parts.back().text, parts.back().start).cardsBefore;
}

size_t CardsPartsFor(std::string_view file) {
  const size_t threads = ReadingThreads();
  if (threads < 2) return 1;
  return std::max<size_t>(1, std::min(threads * kPartsPerThread, file.size() / kLeastPartBytes));
}

size_t ReadingThreadsFor(std::string_view file) { return std::min(CardsPartsFor(file), ReadingThreads()); }

bool ReadVCardsParts(const std::vector<CardsPart>& parts,
                     const std::function<void(size_t part, InterchangeContact& card)>& take,
                     const std::function<void(size_t part)>& partRead, SideCrew* crew) {
  struct Outcome {
    CardsPartStart end;
    bool malformed = false;
    std::exception_ptr fault;  // anything but malformed input: raised as it is
  };
  std::vector<Outcome> outcomes(parts.size());
  const auto read = [&](size_t k) {
    try {
      outcomes[k].end = ReadVCardsPart(parts[k].text, parts[k].start, [&take, k](InterchangeContact& c) { take(k, c); });
      if (partRead) partRead(k);
    } catch (const InputError&) {
      outcomes[k].malformed = true;
    } catch (...) {
      outcomes[k].fault = std::current_exception();
    }
  };
  // Each thread takes the next part not yet taken: one that starts late (a
  // processor woken from idle) reads fewer parts, and none waits for it.
  std::atomic<size_t> next{0};
  const std::function<void(size_t)> each = [&](size_t) {
    for (size_t k = next++; k < parts.size(); k = next++) read(k);
  };
  const size_t threads = std::min(parts.size(), ReadingThreads());
  crew != nullptr ? crew->Run(threads, each) : RunSideBySide(threads, each);
  for (const Outcome& o : outcomes)
    if (o.fault) std::rethrow_exception(o.fault);
  for (size_t k = 0; k < parts.size(); ++k) {
    if (outcomes[k].malformed) return false;
    const CardsPartStart& next = k + 1 < parts.size() ? parts[k + 1].start : outcomes[k].end;
    if (outcomes[k].end.lineNumber != next.lineNumber || outcomes[k].end.cardsBefore != next.cardsBefore) return false;
  }
  return true;
}

}  // namespace vel::convert
