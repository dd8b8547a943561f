// A private directory for a fuzz target's files, made at the first call and
// removed when the run ends.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vel::fuzz {

inline const char* Dir() {
  // A plain array: the exit handler runs after static strings are gone.
  static char dir[256];
  if (dir[0] == '\0') {
    std::string tmpl = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/vel_fuzz_XXXXXX");
    if (mkdtemp(tmpl.data()) == nullptr || tmpl.size() + 2 > sizeof dir) abort();
    std::snprintf(dir, sizeof dir, "%s/", tmpl.c_str());
    atexit([] {
      std::string cmd = std::string("rm -rf '") + dir + "'";
      (void)!system(cmd.c_str());
    });
  }
  return dir;
}

}  // namespace vel::fuzz
