// The pop-up client found from the program's own location: beside it in a
// build or portable folder, else in the install's helpers folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/resident/popup_client_path.h"
#include "support/temp_dir.h"

namespace vel {
namespace {

void Executable(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  ::chmod(path.c_str(), 0755);
}

TEST(PopupClientPath, BesideTheProgramFirstThenTheHelpersFolder) {
  test::TempDir root;
  const std::string program = root / "usr/bin/vellamor";
  const std::vector<std::string> candidates = PopupClientCandidates(program);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], root / "usr/bin/vellamor-popup");
  // The helpers folder as the build was configured (../libexec/vellamor by
  // default), reached from the program's folder.
  EXPECT_EQ(candidates[1].rfind(root / "usr/bin/", 0), 0u) << candidates[1];
  EXPECT_TRUE(candidates[1].ends_with("/vellamor-popup")) << candidates[1];
  EXPECT_EQ(FindPopupClient(program), "") << "none installed";
  Executable(candidates[1]);
  EXPECT_EQ(FindPopupClient(program), candidates[1]);
  Executable(candidates[0]);
  EXPECT_EQ(FindPopupClient(program), candidates[0]) << "a build folder's own client wins";
}

}  // namespace
}  // namespace vel
