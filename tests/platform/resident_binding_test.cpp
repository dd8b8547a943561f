// The hot key's tmux binding: the pop-up command, the quoting of the paths
// for each of its three readers, and what the layer reads from $TMUX and
// tmux's version.
#include "platform/resident_binding.h"

#include <gtest/gtest.h>

#include "platform/resident_tmux.h"

namespace vel::resident {
namespace {

TEST(PopupBinding, APopUpOverThePanesCornerRunningTheClient) {
  EXPECT_EQ(PopupBinding("/opt/vel/vellamor-popup", "/run/user/1000/vellamor/default-42.sock"),
            "display-popup -E -B"
            " -w '#{?#{e|<:#{client_width},80},#{client_width},80}'"
            " -h '#{?#{e|<:#{client_height},25},#{client_height},25}'"
            " -x '##{popup_pane_left}' -y '##{popup_pane_top}'"
            " \"exec '/opt/vel/vellamor-popup' '/run/user/1000/vellamor/default-42.sock' "
            "#{pane_id} #{client_width} #{client_height}\"");
}

TEST(PopupBinding, EveryReaderGetsThePathsAsThemselves) {
  EXPECT_EQ(ShellQuoted("/a b/c"), "'/a b/c'");
  EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
  EXPECT_EQ(ShellQuoted("$(rm -rf x) `y` \\"), "'$(rm -rf x) `y` \\'");
  EXPECT_EQ(TmuxDoubleQuoted("plain"), "\"plain\"");
  EXPECT_EQ(TmuxDoubleQuoted("a\"b$HOME\\c"), "\"a\\\"b\\$HOME\\\\c\"");
  EXPECT_EQ(TmuxDoubleQuoted("two\nlines"), "\"two\\nlines\"");
  EXPECT_EQ(FormatEscaped("#{pane_id}#(touch x)#S##"), "##{pane_id}##(touch x)##S####");
  // In the binding, only run-shell's own formats stay formats.
  const std::string b = PopupBinding("/x/#(evil)/client", "/x/$HOME/it's.sock");
  EXPECT_NE(b.find("'/x/##(evil)/client'"), std::string::npos) << b;
  EXPECT_NE(b.find("'/x/\\$HOME/it'\\\\''s.sock'"), std::string::npos) << b;
}

TEST(TmuxServer, ReadFromTheTmuxVariable) {
  const auto s = TmuxServerOf("/tmp/tmux-1000/default,4242,0");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->socketPath, "/tmp/tmux-1000/default");
  EXPECT_EQ(s->pid, 4242);
  const auto commas = TmuxServerOf("/tmp/a,b/sock,17,3");
  ASSERT_TRUE(commas.has_value()) << "a comma in the socket's path";
  EXPECT_EQ(commas->socketPath, "/tmp/a,b/sock");
  EXPECT_EQ(commas->pid, 17);
  for (const char* bad : {"", "/tmp/sock", "/tmp/sock,12", "relative,12,0", "/tmp/sock,x,0", "/tmp/sock,-3,0", ",1,0"})
    EXPECT_FALSE(TmuxServerOf(bad).has_value()) << bad;
}

TEST(TmuxServer, VersionsFrom32On) {
  for (const char* ok : {"3.2", "3.2a", "3.3a", "3.10", "4.0", "next-3.4", "master"})
    EXPECT_TRUE(VersionAtLeast(ok, 3, 2)) << ok;
  for (const char* old : {"3.1c", "3.1", "2.9a", "3", "", "x3.3", "next-3.1"})
    EXPECT_FALSE(VersionAtLeast(old, 3, 2)) << old;
}

}  // namespace
}  // namespace vel::resident
