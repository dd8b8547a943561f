/*
 * Looks a name up by its exact spelling first and scans the directory only when that fails. The
 * directory is put before the name as it stands, so it must bring its own slash.
 */
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace vel {

namespace {
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string FindFile(const std::string& dir, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  if (IsRegularFile(dir + name)) return dir + name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  // Where several names differ only in case, the first that readdir gives wins.
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0 && IsRegularFile(dir + e->d_name)) {
      found = dir + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool FileExists(const std::string& dir, const std::string& name) { return !FindFile(dir, name).empty(); }

}  // namespace vel
