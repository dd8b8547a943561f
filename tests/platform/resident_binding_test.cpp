// The hot key's tmux binding: the pop-up command, the quoting of the paths
// for each of its three readers, and what the layer reads from $TMUX and
// tmux's version.
#include "platform/resident/resident_binding.h"

#include <gtest/gtest.h>

#include "platform/resident/resident_tmux.h"

namespace vel::resident {
namespace {

// Where the pop-up stands is tmux's arithmetic on its formats, which the
// layouts' end-to-end test checks on the client's screen.
TEST(PopupBinding, APopUpOverThePanesCornerRunningTheClient) {
  const std::string b = PopupBinding("/opt/vel/vellamor-popup", "/run/user/1000/vellamor/default-42.sock");
  const std::string width = "#{?#{e|<:#{client_width},80},#{client_width},80}";
  const std::string height = "#{?#{e|<:#{client_height},25},#{client_height},25}";
  EXPECT_EQ(b.rfind("display-popup -E -B -w '" + width + "' -h '" + height + "' -x '", 0), 0u) << b;
  EXPECT_NE(b.find("-x '#{?#{e|<:#{pane_left},#{e|-:#{client_width}," + width + "}},#{pane_left},"), std::string::npos)
      << "the pane's left edge, or as far left as the pop-up must go: " << b;
  EXPECT_NE(b.find("-y '#{e|+:"), std::string::npos) << "tmux takes -y as the line below the pop-up: " << b;
  EXPECT_NE(b.find("#{e|+:#{pane_top},#{?#{==:#{status-position},top},"), std::string::npos)
      << "below a status line at the top: " << b;
  const std::string command =
      " \"exec '/opt/vel/vellamor-popup' '/run/user/1000/vellamor/default-42.sock' "
      "#{pane_id} #{client_width} #{client_height} #{client_name}\"";
  EXPECT_EQ(b.substr(b.size() - command.size()), command);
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
