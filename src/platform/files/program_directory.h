// ProgramDir: the one directory every file of the program lives in, chosen
// once at start-up. It always ends in "/".
//
//   1. VELLAMOR_HOME, when that is set;
//   2. the executable's own directory, when it already holds the program's
//      files (VELLAMOR.KEY, .DAT, .CFG or .IND, in any case of letters): a
//      folder carried over from DOS, or a portable install;
//   3. $XDG_DATA_HOME/vellamor/ (by default ~/.local/share/vellamor/),
//      created with mode 0700 when missing.
//
// So a rebuild or a deleted build folder never takes the address book with it.
#pragma once
#include <string>

#include "platform/core/environment.h"

namespace vel {

// Raises the mapped file error when the data directory cannot be created.
std::string ProgramDirectory(const Environment& env);

// The same choice, with nothing created: the usage screen and --help must
// leave no trace. toCreate says whether the directory is the data home's,
// which MakePrivateDirectory makes when the program goes on.
struct ProgramDirChoice {
  std::string dir;
  bool toCreate = false;
};
ProgramDirChoice ChooseProgramDirectory(const Environment& env);

}  // namespace vel
