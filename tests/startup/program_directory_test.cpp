/*
 * Checks how the program picks its data directory, using a made-up environment but real files in a
 * temporary directory. A test builds a fresh Layout, changes its variables or the files beside the
 * executable, and compares the path that ProgramDirectory returns, which ends in a slash. The
 * order held here is VELLAMOR_HOME, a data file beside the executable, XDG_DATA_HOME, and last
 * .local/share under the home. The later tests look at the directory's creation and mode, at
 * missing variables and at a directory that cannot be made.
 */
#include "platform/files/program_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/run_time_error.h"
#include "startup_fixture.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The temporary stream closes at the end of the statement, so the file is on disk when this
// returns. The folder must exist already.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// An executable in a folder of its own, a home and an XDG data home.
struct Layout {
  TempDir t;
  // The initialisers here and below read t.path, so t has to stay declared before them.
  std::string exeDir = t.path + "bin/";
  std::string home = t.path + "home";
  Environment env;
  Layout() {
    fs::create_directories(exeDir);
    fs::create_directories(home);
    Touch(exeDir + "vellamor");
    env.executablePath = exeDir + "vellamor";
    env.variables["HOME"] = home;
  }
};

TEST(ProgramDirectory, TheRuleInItsOrder) {
  struct Case {
    const char* what;
    const char* vellamorHome;  // null: unset
    const char* fileBesideExe;  // null: none
    const char* xdgDataHome;   // relative to the temp dir; null: unset
    const char* expected;      // relative to the temp dir
  };
  const Case cases[] = {
      {"VELLAMOR_HOME wins", "chosen", "VELLAMOR.DAT", "xdg", "chosen/"},
      {"VELLAMOR_HOME with its slash", "chosen/", nullptr, nullptr, "chosen/"},
      {"files beside the program", nullptr, "VELLAMOR.KEY", "xdg", "bin/"},
      {"a file copied from DOS in lower case", nullptr, "vellamor.cfg", nullptr, "bin/"},
      {"the catalogue alone", nullptr, "Vellamor.Ind", nullptr, "bin/"},
      {"another file beside the program", nullptr, "VELLAMOR.TXT", nullptr, "home/.local/share/vellamor/"},
      {"XDG_DATA_HOME", nullptr, nullptr, "xdg", "xdg/vellamor/"},
      {"no XDG_DATA_HOME", nullptr, nullptr, nullptr, "home/.local/share/vellamor/"},
  };
  for (const Case& c : cases) {
    Layout l;
    // Both "chosen" and "chosen/" must give "chosen/": the slash is added when it is missing and
    // not doubled when it is there.
    if (c.vellamorHome) l.env.variables["VELLAMOR_HOME"] = l.t.path + c.vellamorHome;
    if (c.fileBesideExe) Touch(l.exeDir + c.fileBesideExe);
    if (c.xdgDataHome) l.env.variables["XDG_DATA_HOME"] = l.t.path + c.xdgDataHome;
    EXPECT_EQ(ProgramDirectory(l.env), l.t.path + c.expected) << c.what;
  }
}

TEST(ProgramDirectory, TheDataDirectoryIsCreatedPrivateAndKept) {
  Layout l;
  const std::string expected = l.home + "/.local/share/vellamor/";
  EXPECT_EQ(ProgramDirectory(l.env), expected);
  struct stat st {};
  ASSERT_EQ(::stat(expected.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((l.home + "/.local").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the missing parents too";
  // a second start finds it as it is, files and all
  Touch(expected + "VELLAMOR.DAT");
  ::chmod(expected.c_str(), 0750);
  // The mode was set to 0750 above because it differs from the 0700 of a new directory; a second
  // call that set the mode again would show.
  EXPECT_EQ(ProgramDirectory(l.env), expected);
  ASSERT_EQ(::stat(expected.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u) << "an existing directory is left as it is";
  EXPECT_TRUE(fs::exists(expected + "VELLAMOR.DAT"));
}

TEST(ProgramDirectory, FallbacksWhenTheEnvironmentSaysLittle) {
  {
    Layout l;
    l.env.variables["XDG_DATA_HOME"] = "relative/data";  // to be ignored
    EXPECT_EQ(ProgramDirectory(l.env), l.home + "/.local/share/vellamor/");
  }
  {
    Layout l;
    l.env.variables.erase("HOME");
    l.env.accountHome = l.home;
    EXPECT_EQ(ProgramDirectory(l.env), l.home + "/.local/share/vellamor/");
  }
  {
    Layout l;
    Touch(l.exeDir + "VELLAMOR.DAT");
    l.env.executablePath.clear();  // unknown: its folder cannot be looked at
    EXPECT_EQ(ProgramDirectory(l.env), l.home + "/.local/share/vellamor/");
  }
}

TEST(ProgramDirectory, ADirectoryThatCannotBeMadeIsAFileError) {
  Layout l;
  // The home is a plain file here, so no directory can be created below it.
  l.env.variables["HOME"] = l.t.path + "plainfile";
  Touch(l.t.path + "plainfile");
  try {
    ProgramDirectory(l.env);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, kErrPathNotFound);
  }
  // Layout leaves accountHome unset, so without HOME there is no home left to fall back on.
  l.env.variables.erase("HOME");
  try {
    ProgramDirectory(l.env);
    FAIL() << "no error without any home";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, kErrPathNotFound);
  }
}

}  // namespace
}  // namespace vel
