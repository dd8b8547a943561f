/*
 * Checks that the help and version options are recognised only as whole, exactly spelled words,
 * that the first of them decides, and that the version line ends with a newline.
 */
#include "startup/info_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel {
namespace {

// Builds an argv with the program name in front, as main receives it. The casts only satisfy the
// char** parameter: the words are literals, so InfoRequestOf must not write to them. The array has
// no closing null pointer, so the count must bound the reading.
InfoRequest Of(std::vector<const char*> words) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("vellamor"));
  for (const char* w : words) argv.push_back(const_cast<char*>(w));
  return InfoRequestOf(static_cast<int>(argv.size()), argv.data());
}

TEST(InfoOptions, HelpAndVersionAsWordsOfTheirOwn) {
  struct Case {
    std::vector<const char*> words;
    InfoRequest expected;
  };
  const Case cases[] = {
      {{}, InfoRequest::None},
      {{"--help"}, InfoRequest::Help},
      {{"-h"}, InfoRequest::Help},
      {{"--version"}, InfoRequest::Version},
      {{"/NOTSR", "--version"}, InfoRequest::Version},
      {{"--help", "--version"}, InfoRequest::Help},  // the first one counts
      {{"--version", "-h"}, InfoRequest::Version},
      {{"/?"}, InfoRequest::None},  // the program's own option, read with the others
      {{"--HELP"}, InfoRequest::None},
      {{"-help"}, InfoRequest::None},
      {{"/FILEID=--help"}, InfoRequest::None},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* w : c.words) shown += std::string(w) + " ";
    EXPECT_EQ(Of(c.words), c.expected) << shown;
  }
}

TEST(InfoOptions, TheVersionLineNamesTheProductAndItsVersion) {
  EXPECT_EQ(VersionLine(), "Vellamor 5.0a\n");
}

}  // namespace
}  // namespace vel
