/*
 * Loads a folder of contact cards into memory and writes single cards back to it. Reading keeps
 * the names found on disk, while CardFileName derives a name from a UID alone, so the same UID
 * leads to the same file on each export.
 */
#include "vdir_files.h"

#include "input_error.h"
#include "platform/files/directory_files.h"
#include "platform/files/files.h"
#include "platform/files/whole_file.h"

namespace vel::convert {

namespace {
// A card file larger than this is no contact (a disk image, a video).
constexpr size_t kLargestCard = size_t{16} << 20;

bool SafeAsFileName(std::string_view uid) {
  if (uid.empty() || uid.size() > 200 || uid[0] == '.') return false;
  for (char c : uid) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '@' || c == '+' || c == '=';
    if (!ok) return false;
  }
  return true;
}

bool EndsInVcf(const std::string& name) {
  // Without this check a shorter name would wrap the unsigned subtraction below, and substr would
  // throw.
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return end == ".vcf";
}
}  // namespace

std::string CardFileName(std::string_view uid) {
  if (SafeAsFileName(uid)) return std::string(uid) + ".vcf";
  uint64_t h = 1469598103934665603ull;
  for (char c : uid) {
    // The cast keeps bytes above 127 from sign-extending where char is signed, which would change
    // the name.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = "vellamor-";
  // Highest four bits first, leading zeros kept: 16 digits for every hash.
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(h >> shift) & 15];
  return name + ".vcf";
}

// An empty dir stays empty, so paths are then relative to the working directory, not the root.
std::string FolderPath(const std::string& dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

std::vector<VdirFile> ReadVdir(const std::string& dir) {
  std::vector<VdirFile> files;
  const std::string folder = FolderPath(dir);
  for (const std::string& name : RegularFilesIn(folder)) {
    if (!EndsInVcf(name)) continue;
    VdirFile f;
    f.name = name;
    if (!ReadWholeFile(folder + name, kLargestCard, f.bytes)) continue;  // gone meanwhile
    if (f.bytes.size() > kLargestCard) throw InputError(folder + name + ": larger than 16 MiB, not a card");
    files.push_back(std::move(f));
  }
  return files;
}

bool WriteCardFile(const std::string& dir, const std::string& name, std::string_view bytes) {
  const std::string path = FolderPath(dir) + name;
  std::string now;
  // The extra byte exposes a longer file that merely begins with this card.
  if (ReadFileHead(path, bytes.size() + 1, now) && now == bytes) return false;
  ReplaceFileAtomically(path, bytes);
  return true;
}

}  // namespace vel::convert
