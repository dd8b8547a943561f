/*
 * Reads and writes the sync state as text: a header line, a folder line, then a line for each
 * card. Loading parses the file and keeps its exact bytes in the state; saving builds the text
 * anew and compares it with them, so an unchanged state costs no write. Damage is thrown as
 * InputError while loading.
 */
#include "sync_state.h"

#include <vector>

#include "input_error.h"
#include "platform/files/files.h"
#include "platform/files/whole_file.h"
#include "store/hex_text.h"

namespace vel::convert {

namespace {

constexpr std::string_view kHeader = "VELLAMOR-SYNC 1";
constexpr size_t kLargestState = size_t{16} << 20;

[[noreturn]] void Damaged(const SyncState& s, int line) {
  throw InputError(s.fileName + ": damaged sync state, line " + std::to_string(line) +
                   " (nothing was changed; moving the file away makes the next sync a first one)");
}

void Parse(SyncState& s, std::string_view bytes) {
  // The final newline guarantees that find below always hits; otherwise end + 1 would wrap from
  // npos to 0 and the loop would start over.
  if (bytes.empty() || bytes.back() != '\n') Damaged(s, 0);
  int number = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    const std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    if (number == 1) {
      if (line != kHeader) Damaged(s, number);
      continue;
    }
    const std::vector<std::string_view> t = BlankTokens(line);
    std::string folder, uid;
    SyncedCard card;
    // The folder read here is dropped: s.folder stays what the caller gave.
    if (t.size() == 2 && t[0] == "folder" && PercentUnescape(t[1], folder)) continue;
    // emplace comes last, once card is filled; it fails on a repeated UID, which counts as damage.
    if (t.size() != 5 || t[0] != "card" || !PercentUnescape(t[1], uid) || uid.empty() || !PercentUnescape(t[2], card.file) ||
        card.file.empty() || !ParseHex64(t[3], card.dataCard) || !ParseHex64(t[4], card.folderFile) ||
        !s.cards.emplace(uid, card).second)
      Damaged(s, number);
  }
}

std::string Image(const SyncState& s) {
  std::string out(kHeader);
  out += "\nfolder " + PercentToken(s.folder) + "\n";
  // The map's order by UID gives equal cards equal bytes, which SaveSyncState's comparison needs.
  for (const auto& [uid, c] : s.cards)
    out += "card " + PercentToken(uid) + " " + PercentToken(c.file) + " " + Hex64(c.dataCard) + " " + Hex64(c.folderFile) + "\n";
  return out;
}

}  // namespace

uint64_t Fingerprint(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (char c : bytes) {
    // Without the cast, a signed char 0xE9 would extend to 0xFFFFFFFFFFFFFFE9 and change the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string SyncStateFileName(const std::string& dataFileName, const std::string& folder) {
  return dataFileName + ".sync-" + Hex64(Fingerprint(folder));
}

SyncState LoadSyncState(const std::string& fileName, const std::string& folder) {
  SyncState s;
  s.fileName = fileName;
  s.folder = folder;
  std::string bytes;
  s.found = ReadWholeFile(fileName, kLargestState, bytes);
  if (!s.found) return s;
  if (bytes.size() > kLargestState) Damaged(s, 0);
  Parse(s, bytes);
  s.bytesSeen = std::move(bytes);
  return s;
}

void SaveSyncState(SyncState& s) {
  std::string image = Image(s);
  if (s.found && image == s.bytesSeen) return;
  ReplaceFileAtomically(s.fileName, image);
  s.found = true;
  s.bytesSeen = std::move(image);
}

}  // namespace vel::convert
