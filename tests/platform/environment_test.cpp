// The process's own environment as start-up reads it.
#include "platform/core/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vel {
namespace {

// Sets HOME for one scope and puts the old value back.
class HomeSetTo {
 public:
  explicit HomeSetTo(const char* value) {
    // Copied before HOME is changed, because setenv and unsetenv may invalidate the pointer getenv
    // gave.
    if (const char* old = std::getenv("HOME")) old_ = old;
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
  }
  ~HomeSetTo() {
    if (old_)
      setenv("HOME", old_->c_str(), 1);
    else
      unsetenv("HOME");
  }

 private:
  // Without a value when HOME was not set, which the destructor must tell from a HOME set to an
  // empty string.
  std::optional<std::string> old_;
};

TEST(ReadEnvironment, TheAccountIsLookedUpOnlyWhenHomeCannotSay) {
  {
    HomeSetTo home("/somewhere/else");
    const Environment env = ReadEnvironment();
    EXPECT_EQ(env.Value("HOME"), "/somewhere/else");
    EXPECT_EQ(env.accountHome, "") << "the account was looked up although HOME is set";
    EXPECT_FALSE(env.executablePath.empty());
  }
  // A null pointer unsets HOME and "" leaves it set but empty; in both cases the account's home
  // directory has to be found.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    HomeSetTo home(value);
    EXPECT_FALSE(ReadEnvironment().accountHome.empty())
        << "HOME " << (value ? "empty" : "unset") << ": the account's home is wanted";
  }
}

}  // namespace
}  // namespace vel
