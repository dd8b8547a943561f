/*
 * Collects the process's variables, executable path and home directory into an Environment,
 * creates private directories and writes text to the standard descriptors. ReadEnvironment returns
 * copies, so later changes to the process environment do not show in them. MakePrivateDirectory
 * works from the top level down and turns errno values into run-time errors. Both output functions
 * go through WriteAll, which reports no failure to its caller.
 */
#include "platform/core/environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/printable_text.h"
#include "platform/core/run_time_error.h"

extern char** environ;

namespace vel {

namespace {

std::string OwnExecutable() {
  std::string buf(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as not found.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
  buf.resize(static_cast<size_t>(n));
  return buf;
}

std::string AccountHome() {
  // getpwuid returns storage that later calls may overwrite, hence the copy into a string.
  const passwd* pw = ::getpwuid(::getuid());
  return (pw != nullptr && pw->pw_dir != nullptr) ? std::string(pw->pw_dir) : std::string();
}

int DirectoryErrorNumber(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    default: return kErrPathFileAccess;
  }
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Environment ReadEnvironment() {
  Environment env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry(*e);
    const size_t eq = entry.find('=');
    // Entries without "=" or without a name are skipped. The split is at the first "=", so "A=b=c"
    // gives A the value "b=c".
    if (eq == std::string::npos || eq == 0) continue;
    env.variables.emplace(entry.substr(0, eq), entry.substr(eq + 1));  // the first of a name counts
  }
  env.executablePath = OwnExecutable();
  // The account database is read only when HOME cannot say (it costs a
  // name-service lookup at every start).
  if (env.Value("HOME").empty()) env.accountHome = AccountHome();
  return env;
}

void MakePrivateDirectory(const std::string& dir) {
  if (dir.empty()) RaiseError(kErrPathNotFound, "no directory named");
  // Every prefix that ends before a "/" is one level, the whole path the last.
  for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    // For "/a/b" the parts are "/a" and then "/a/b"; the search starts at index 1, so the leading
    // "/" gives no part of its own.
    const std::string part = dir.substr(0, end);
    if (!part.empty() && !IsDirectory(part) && ::mkdir(part.c_str(), 0700) != 0) {
      // Saved first, because the stat call in IsDirectory may change errno.
      const int err = errno;
      // Another process may create the directory between the check and mkdir, which is fine; an
      // existing entry that is not a directory is an error.
      if (!(err == EEXIST && IsDirectory(part)))
        RaiseError(err == EEXIST ? kErrPathNotFound : DirectoryErrorNumber(err),
                   part + ": cannot create the directory: " + std::strerror(err));
    }
    if (end == std::string::npos) break;
  }
}

namespace {
void WriteAll(int fd, std::string_view text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write is repeated, and after a partial one the loop goes on with the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}
}  // namespace

void WriteDiagnostic(std::string_view text) {
  std::string line = PrintableText(text);
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

void WriteStandardOutput(std::string_view text) { WriteAll(STDOUT_FILENO, text); }

}  // namespace vel
