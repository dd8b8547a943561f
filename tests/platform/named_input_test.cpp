// Input named on a command line, mapped when it is a regular file: the same
// bytes as a reading gives, the limit kept, and a file cut short under the
// mapping said and ended, not a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/files/named_input.h"
#include "support/temp_dir.h"

namespace vel {
namespace {

TEST(NamedInput, BytesAreTheFilesWithinTheLimit) {
  test::TempDir dir;
  const std::string big(100000, 'b');
  dir.Write("big", big);
  dir.Write("empty", "");
  struct Case {
    const char* name;
    size_t limit;
    std::string want;  // a result longer than the limit says "too large"
  };
  const Case cases[] = {
      {"big", 1 << 20, big},
      {"big", 10, big.substr(0, 11)},
      {"empty", 1 << 20, ""},
  };
  for (const Case& c : cases) {
    InputBytes bytes;
    ASSERT_TRUE(ReadNamedInputBytes(dir / c.name, c.limit, bytes)) << c.name;
    EXPECT_EQ(bytes.View(), c.want) << c.name << ", limit " << c.limit;
  }
  InputBytes none;
  EXPECT_FALSE(ReadNamedInputBytes(dir / "missing", 1 << 20, none));
}

TEST(NamedInputDeathTest, AFileCutShortWhileMappedIsSaidAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TempDir dir;
  dir.Write("cards.vcf", std::string(3 * 4096, 'c'));
  EXPECT_EXIT(
      {
        InputBytes bytes;
        if (!ReadNamedInputBytes(dir / "cards.vcf", 1 << 20, bytes)) ::_exit(2);
        if (::truncate((dir / "cards.vcf").c_str(), 0) != 0) ::_exit(3);
        volatile char last = bytes.View().back();
        (void)last;
        ::_exit(4);
      },
      ::testing::ExitedWithCode(1), "cards.vcf: cut short while it was read");
  // Only while the file is mapped is SIGBUS the input's; then as it was
  // (a sanitizer's own handler, say).
  struct sigaction before {}, now {};
  ::sigaction(SIGBUS, nullptr, &before);
  {
    InputBytes mapped;
    ASSERT_TRUE(ReadNamedInputBytes(dir / "cards.vcf", 1 << 20, mapped));
    ::sigaction(SIGBUS, nullptr, &now);
    EXPECT_NE(now.sa_sigaction, before.sa_sigaction);
  }
  ::sigaction(SIGBUS, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace vel
