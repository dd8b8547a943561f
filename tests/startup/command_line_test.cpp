/*
 * Checks how the raw command tail is turned into settings, and how the program's arguments are
 * joined into that tail. ParseCommandLine reads the tail and the swap file path from App, the
 * windir variable from the environment and a flag for the resident layer, then writes its results
 * back into App, replacing the tail with a file number or "?". The table tests go through Parse,
 * which sets up a fresh App for each case, so no option carries over to the next one. Two tests
 * call the parser directly because they need a preset App or another variable name.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <optional>

namespace vel {
namespace {

// The path starts with "/", not with drive A: or B:, so it does not bring in the no-resident
// setting by itself.
constexpr const char* kHomeSwap = "/home/user/.local/share/vellamor/Vellamor.$$$";

// The state after parsing: tail is "?" for the usage screen, a file number filled to three places,
// or "" when nothing was parsed; mouse is -1 after /NOMOUSE.
struct Parsed {
  std::string tail;
  bool mono, noResident;
  int mouse;
};

// With the defaults nothing outside the tail asks for no-resident. An absent windir (nullopt)
// differs from one that is present but empty.
Parsed Parse(const std::string& tail, std::optional<std::string> windir = std::nullopt,
             const std::string& swap = kHomeSwap, bool residentLayer = true) {
  App app;
  app.start.commandTail = tail;
  app.start.swapFilePath = swap;
  Environment env;
  if (windir) env.variables["windir"] = *windir;
  ParseCommandLine(app, env, residentLayer);
  return {app.start.commandTail, app.ui.forceMono, app.start.noResident, app.ui.mouseButtons};
}

TEST(ParseCommandLine, OptionsAndFileNumbers) {
  struct Case {
    const char* tail;
    Parsed expected;
  };
  // Worked values: &H1F is hexadecimal, 16 + 15 = 31, giving "031"; -5 is filled to "0-5"; 1000
  // does not fit three places and gets a "%" in front. A "/?" decides only the tail, so /MONO and
  // /NOTSR beside it still take effect.
  const Case cases[] = {
      {"/?", {"?", false, false, 0}},
      {"/MONO /NOTSR /?", {"?", true, true, 0}},        // "/?" anywhere wins over everything
      {"/FILEID=7 /?", {"?", false, false, 0}},
      {"/FILEID=7", {"007", false, false, 0}},
      {"/FILEID=7/MONO", {"007", true, false, 0}},
      {"/fileid = 12", {"012", false, false, 0}},         // any case, blanks removed
      {"/FILEID=ABC", {"?", false, false, 0}},            // unreadable: the usage screen
      {"/FILEID=", {"?", false, false, 0}},
      {"/FILEID=/MONO", {"?", true, false, 0}},           // a "/" first belongs to the number text
      {"/FILEID=0", {"000", false, false, 0}},
      {"/FILEID=00X", {"000", false, false, 0}},          // 0, but it starts with "0"
      {"/FILEID=?", {"000", false, false, 0}},            // "?" here is the default file
      {"/FILEID=1000", {"%1000", false, false, 0}},
      {"/FILEID=-5", {"0-5", false, false, 0}},
      {"/FILEID=&H1F", {"031", false, false, 0}},
      {"/FILEID=2.5", {"002", false, false, 0}},
      {"/FILEID=3/FILEID=4", {"003", false, false, 0}},   // the first one counts
      {"5", {"005", false, false, 0}},
      {"12 /MONO", {"012", true, false, 0}},              // without /FILEID= the leading number counts
      {"/MONO", {"000", true, false, 0}},
      {"/mono", {"000", true, false, 0}},
      {"/MONOCHROME", {"000", true, false, 0}},           // a longer word starting with an option
      {"/ m o n o", {"000", true, false, 0}},
      {"/NOTSR", {"000", false, true, 0}},
      {"/NOMOUSE", {"000", false, false, -1}},
      {"/NoMouse /NoTSR /Mono", {"000", true, true, -1}},
      {"/X", {"000", false, false, 0}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.tail);
    EXPECT_EQ(p.tail, c.expected.tail) << c.tail;
    EXPECT_EQ(p.mono, c.expected.mono) << c.tail;
    EXPECT_EQ(p.noResident, c.expected.noResident) << c.tail;
    EXPECT_EQ(p.mouse, c.expected.mouse) << c.tail;
  }
}

TEST(ParseCommandLine, EmptyTailSetsNothing) {
  App app;
  // Values other than a fresh App's show that an empty tail leaves the settings alone instead of
  // resetting them.
  app.ui.forceMono = true;
  app.ui.mouseButtons = 2;
  app.start.swapFilePath = kHomeSwap;
  ParseCommandLine(app, Environment{}, true);
  EXPECT_EQ(app.start.commandTail, "");
  EXPECT_TRUE(app.ui.forceMono);
  EXPECT_FALSE(app.start.noResident);
  EXPECT_EQ(app.ui.mouseButtons, 2);
}

TEST(ParseCommandLine, NoResidentIsAssumedInWindowsFromAFloppyOrWithoutAResidentLayer) {
  struct Case {
    const char* what;
    const char* tail;
    std::optional<std::string> windir;
    std::string swap;
    bool layer;
    Parsed expected;
  };
  // The tail tells whether parsing took place: an empty one becomes "000" once no-resident is
  // assumed and stays "" otherwise. An empty windir counts as not set, and "/a/" is not taken for
  // drive A:.
  const Case cases[] = {
      {"windir set", "", "C:\\WINDOWS", kHomeSwap, true, {"000", false, true, 0}},
      {"windir set, other options", "/FILEID=7/MONO", "C:\\WINDOWS", kHomeSwap, true, {"007", true, true, 0}},
      {"windir set, tail ends in /", "/FILEID=7/", "C:\\WINDOWS", kHomeSwap, true, {"007", false, true, 0}},
      {"windir empty", "", "", kHomeSwap, true, {"", false, false, 0}},
      {"drive A:", "", std::nullopt, "A:\\Vellamor.$$$", true, {"000", false, true, 0}},
      {"drive B:", "/MONO", std::nullopt, "B:\\VELL\\Vellamor.$$$", true, {"000", true, true, 0}},
      {"drive C:", "", std::nullopt, "C:\\VELL\\Vellamor.$$$", true, {"", false, false, 0}},
      {"a path from /", "/MONO", std::nullopt, "/a/Vellamor.$$$", true, {"000", true, false, 0}},
      {"a relative path", "", std::nullopt, "./Vellamor.$$$", true, {"", false, false, 0}},
      {"no resident layer", "", std::nullopt, kHomeSwap, false, {"000", false, true, 0}},
      {"no layer, /? given", "/?", std::nullopt, kHomeSwap, false, {"?", false, true, 0}},
      {"no layer, /NOTSR given", "/notsr", std::nullopt, kHomeSwap, false, {"000", false, true, 0}},
      {"no layer, a file number", "/FILEID=9", std::nullopt, kHomeSwap, false, {"009", false, true, 0}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.tail, c.windir, c.swap, c.layer);
    EXPECT_EQ(p.tail, c.expected.tail) << c.what;
    EXPECT_EQ(p.mono, c.expected.mono) << c.what;
    EXPECT_EQ(p.noResident, c.expected.noResident) << c.what;
    EXPECT_EQ(p.mouse, c.expected.mouse) << c.what;
  }
}

TEST(ParseCommandLine, WindirNameIsComparedExactly) {
  App app;
  app.start.swapFilePath = kHomeSwap;
  Environment env;
  // Only the lower-case name "windir" counts, so this entry changes nothing and the empty tail
  // stays empty.
  env.variables["WINDIR"] = "C:\\WINDOWS";
  ParseCommandLine(app, env, true);
  EXPECT_FALSE(app.start.noResident);
  EXPECT_EQ(app.start.commandTail, "");
}

TEST(CommandTailOf, ArgumentsJoinedBySingleBlanks) {
  // Writable arrays stand in for argv, whose char* elements cannot point at string literals.
  char prog[] = "vellamor", a[] = "/MONO", b[] = "/FILEID=", c[] = "7", d[] = "";
  char* one[] = {prog};
  char* many[] = {prog, a, b, c};
  char* withEmpty[] = {prog, a, d, c};
  EXPECT_EQ(CommandTailOf(1, one), "");
  EXPECT_EQ(CommandTailOf(4, many), "/MONO /FILEID= 7");
  // The empty argument still gets its separator, hence two blanks before the 7. The program name
  // in argv[0] is left out.
  EXPECT_EQ(CommandTailOf(4, withEmpty), "/MONO  7");
}

}  // namespace
}  // namespace vel
