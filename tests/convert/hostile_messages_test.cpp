// Names and values from a file, an argument or the environment quoted in a
// message: as the bytes the programs write to standard error, no control
// byte reaches the terminal (a card someone sends could otherwise retitle
// it, clear it, make it answer into the shell's input or write the
// clipboard).
#include <gtest/gtest.h>

#include "convert_fixture.h"
#include "program_process.h"

namespace vel {
namespace {

using test::TempDir;

// What a terminal could take as a command: a control byte other than the
// line ends, DEL, or any byte beyond ASCII (these messages are ASCII).
bool SafeForATerminal(const std::string& text) {
  for (unsigned char b : text)
    if ((b < 0x20 && b != '\n') || b >= 0x7F) return false;
  return true;
}

struct HostileCase {
  const char* what;
  std::string fileName, fileBytes;  // written into the data directory first
  std::vector<std::string> args;    // "@" is the data directory
};

TEST(HostileMessages, EveryQuotedNameAndValueOfTheConverterIsEscaped) {
  const std::string esc = "\x1b]0;owned\x07", clear = "\x1b[2J", ask = "\x1b[6n", clip = "\x1b]52;c;b3duZWQ=\x07";
  const HostileCase cases[] = {
      {"an unknown CSV column", "a.csv", "LastName,Mail" + esc + "\r\nX,x@y\r\n", {"import", "@a.csv"}},
      {"an unknown vCard property", "a.vcf", "BEGIN:VCARD\r\nFN:X\r\nX-" + clear + ":v\r\nEND:VCARD\r\n",
       {"import", "@a.vcf"}},
      {"a property outside a card", "a.vcf", ask + ":v\r\n", {"import", "@a.vcf"}},
      {"a third TEL", "a.vcf", "BEGIN:VCARD\r\nFN:X\r\nTEL:1\r\nTEL:2\r\nTEL:" + clip + "\r\nEND:VCARD\r\n",
       {"import", "@a.vcf"}},
      {"a third CSV number", "a.csv", "LastName,Phone,Phone,Phone\r\nX,1,2," + clip + "\r\n", {"import", "@a.csv"}},
      {"a country", "a.vcf", "BEGIN:VCARD\r\nFN:X\r\nADR:;;;;;;" + esc + "\r\nEND:VCARD\r\n", {"import", "@a.vcf"}},
      {"a value cut to its field", "a.csv", "LastName,State\r\nX,A" + esc + "\r\n", {"import", "@a.csv"}},
      {"an unknown command", "", "", {"ex" + esc}},
      {"an unknown option", "", "", {"list", "--" + clear}},
      {"an unknown format", "", "", {"export", "--format", clear}},
      {"a missing input file", "", "", {"import", "@missing" + clear + ".csv"}},
      {"an unexpected argument", "", "", {"import", "@a.csv", "b" + ask}},
  };
  for (const HostileCase& c : cases) {
    TempDir home;
    if (!c.fileName.empty()) test::WriteBytes(home / c.fileName, c.fileBytes);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a[0] == '@' ? home / a.substr(1) : a);
    const test::ProcessResult r = test::RunProcess(VEL_CONVERT_PROGRAM, args, {{"VELLAMOR_HOME", home.path}});
    EXPECT_TRUE(SafeForATerminal(r.err)) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("\\x1b"), std::string::npos) << c.what << ": the byte is shown, not dropped: " << r.err;
  }
}

TEST(HostileMessages, TheEnvironmentIsEscapedToo) {
  TempDir home;
  // A data directory whose name holds a control sequence and cannot be made.
  test::WriteBytes(home / "file", "");
  const std::string dir = home / ("file/\x1b[2J/");
  const test::ProcessResult convert = test::RunProcess(VEL_CONVERT_PROGRAM, {"list"}, {{"VELLAMOR_HOME", dir}});
  EXPECT_NE(convert.status, 0);
  EXPECT_TRUE(SafeForATerminal(convert.err)) << convert.err;
  EXPECT_NE(convert.err.find("\\x1b[2J"), std::string::npos) << convert.err;
  // The program names the terminal type it cannot use.
  const test::ProcessResult program =
      test::RunProcess(VEL_MAIN_PROGRAM, {"/NOTSR"}, {{"VELLAMOR_HOME", home.path}, {"TERM", "\x1b]0;owned\x07"}});
  EXPECT_NE(program.status, 0);
  EXPECT_TRUE(SafeForATerminal(program.err)) << program.err;
  EXPECT_NE(program.err.find("cannot use the terminal of type \"\\x1b]0;owned\\x07\""), std::string::npos)
      << program.err;
}

}  // namespace
}  // namespace vel
