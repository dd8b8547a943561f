#include "store/uid_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel {
namespace {

TEST(UidSet, HoldsEachUidOnceAndKnowsThoseItHolds) {
  UidSet set;
  const std::string a = "7c9e6679-7425-40de-944b-e07fc1f90ae7", b = "7c9e6679-7425-40de-944b-e07fc1f90ae8";
  EXPECT_TRUE(set.Insert(a));
  EXPECT_FALSE(set.Insert(std::string(a)));  // the same text from another string
  EXPECT_TRUE(set.Contains(a));
  EXPECT_FALSE(set.Contains(b));             // differs in its last byte only
  EXPECT_FALSE(set.Contains(""));
  EXPECT_TRUE(set.Insert(""));               // an empty UID is one like any other
  EXPECT_FALSE(set.Insert(""));
  EXPECT_TRUE(set.Contains(""));
  set.Clear();
  EXPECT_FALSE(set.Contains(a));
  EXPECT_FALSE(set.Contains(""));
  EXPECT_TRUE(set.Insert(a));
}

TEST(UidSet, GrowsPastItsFirstTableWithoutLosingAny) {
  std::vector<std::string> uids;
  for (int i = 0; i < 5000; ++i) uids.push_back("uid-" + std::to_string(i));
  UidSet set;
  for (const std::string& u : uids) EXPECT_TRUE(set.Insert(u)) << u;
  for (const std::string& u : uids) EXPECT_FALSE(set.Insert(u)) << u;
  for (const std::string& u : uids) EXPECT_TRUE(set.Contains(u)) << u;
  EXPECT_FALSE(set.Contains("uid-5000"));
}

}  // namespace
}  // namespace vel
