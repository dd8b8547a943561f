/*
 * Lists, removes and creates directory entries through direct system calls, turning failures into
 * run-time errors. Since other programs may change the folder between two calls, a file already
 * gone or a directory already there counts as success.
 */
#include "platform/files/directory_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files/files.h"
#include "platform/core/run_time_error.h"

namespace vel {

std::vector<std::string> RegularFilesIn(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) RaiseSystemError(errno, dir);
  std::vector<std::string> names;
  std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  while (const dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    // A file removed since readdir named it fails the stat and is left out.
    if (::stat((base + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  // readdir promises no order; sorting gives callers a stable one.
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) RaiseSystemError(errno, path);
}

void MakeDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) == 0) return;
  // Saved first, because the stat below may overwrite errno.
  const int err = errno;
  struct stat st {};
  if (err == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  if (err == EEXIST) RaiseError(kErrPathFileAccess, dir + ": not a directory");
  RaiseSystemError(err, dir);
}

std::string AbsoluteDirectory(const std::string& dir) {
  char buf[PATH_MAX];
  if (::realpath(dir.c_str(), buf) == nullptr) RaiseSystemError(errno, dir);
  std::string out = buf;
  // The root comes back as "/" and must not become "//".
  if (out.back() != '/') out += '/';
  return out;
}

}  // namespace vel
