#include "platform/files/program_directory.h"

#include "platform/files/files.h"
#include "platform/core/run_time_error.h"

namespace vel {

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The directory of a file path, ending in "/"; empty when it names none.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool HoldsProgramFiles(const std::string& dir) {
  for (const char* name : {"VELLAMOR.KEY", "VELLAMOR.DAT", "VELLAMOR.CFG", "VELLAMOR.IND"})
    if (FileExists(dir, name)) return true;
  return false;
}

// $XDG_DATA_HOME when it is an absolute path (a relative one is to be
// ignored), else ~/.local/share/.
std::string DataHome(const Environment& env) {
  const std::string xdg = env.Value("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return WithSlash(xdg);
  std::string home = env.Value("HOME");
  if (home.empty()) home = env.accountHome;
  if (home.empty()) RaiseError(kErrPathNotFound, "no home directory for the program's files");
  return WithSlash(home) + ".local/share/";
}

}  // namespace

ProgramDirChoice ChooseProgramDirectory(const Environment& env) {
  const std::string chosen = env.Value("VELLAMOR_HOME");
  if (!chosen.empty()) return {WithSlash(chosen), false};
  const std::string own = DirectoryOf(env.executablePath);
  if (!own.empty() && HoldsProgramFiles(own)) return {own, false};
  return {DataHome(env) + "vellamor/", true};
}

std::string ProgramDirectory(const Environment& env) {
  const ProgramDirChoice choice = ChooseProgramDirectory(env);
  if (choice.toCreate) MakePrivateDirectory(choice.dir);
  return choice.dir;
}

}  // namespace vel
