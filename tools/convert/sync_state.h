// What the last sync of a data set with a folder of cards left: for each
// contact its UID, the file of its card, and fingerprints of the card the
// data set gave and of the file as the folder held it. The next sync tells
// from them what changed on each side since.
//
// One state file for each data set and folder, in the program directory
// beside the data set ("VELLAMOR.DAT.sync-" and a hash of the folder's
// absolute path), so that the folder itself (synced to a server, copied to
// another machine) carries nothing of it. Replaced atomically, mode 0600,
// written only when it changed; a damaged one is an error before anything
// is changed (moving it away makes the next sync a first one).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vel::convert {

struct SyncedCard {
  std::string file;         // its name in the folder
  uint64_t dataCard = 0;    // fingerprint of the card the data set gave
  uint64_t folderFile = 0;  // fingerprint of the file's bytes
  bool operator==(const SyncedCard&) const = default;
};

struct SyncState {
  std::string fileName;
  std::string folder;                     // absolute, for the record
  std::map<std::string, SyncedCard> cards;  // by UID
  bool found = false;
  std::string bytesSeen;
};

uint64_t Fingerprint(std::string_view bytes);

// The state file of a data file (full name) and a folder (absolute).
std::string SyncStateFileName(const std::string& dataFileName, const std::string& folder);
// Reads it; a missing one is a first sync. A damaged one raises InputError.
SyncState LoadSyncState(const std::string& fileName, const std::string& folder);
void SaveSyncState(SyncState& s);

}  // namespace vel::convert
