// The converter's command line, its queries and lists, and its errors:
// clear, on standard error, with a status that is not 0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "convert_fixture.h"

namespace vel {
namespace {

using test::TempDir;

// Each case pairs an argument list with the text its message must begin with, so wording after
// that text is free to change. The run must end with the usage status and exactly one message.
TEST(Commands, WrongCommandLinesAreUsageErrors) {
  TempDir home;
  // Some cases depend on how words are consumed. In {"--fileid", "3"} the 3 is taken as the
  // option's value, so no command remains. "--f" is refused because four long options begin with
  // it. The number ranges are probed just outside their ends: 1000 for --fileid, 1 for
  // --catalogue.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"export", "-o", "contacts.txt"}, "the name \"contacts.txt\" does not say the format"},
      {{"list", "--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"list", "--f=x"}, "ambiguous option \"--f\": --fileid, --format, --fields, --force"},
      {{"rebuild", "--force=yes"}, "--force takes no value"},
      {{"export", "-o"}, "-o needs a value"},
      {{"--fileid", "3"}, "no command given"},
      {{"export", "--format", "ldif"}, "unknown format \"ldif\": vcard or csv"},
      {{"import", "--format", "csv"}, "import needs the FILE to read"},
      {{"import", "a.csv", "b.csv"}, "unexpected argument \"b.csv\""},
      {{"export", "--format=csv", "--fileid", "1000"}, "--fileid needs a number from 0 to 999, not \"1000\""},
      {{"export", "--format=csv", "--catalogue", "1"}, "--catalogue needs a number from 2 to 999, not \"1\""},
      {{"export", "--format=csv", "--fileid", "3", "--catalogue", "4"}, "give one data set"},
      {{"list", "--fields", "FirstName,Email"}, "unknown field \"Email\" in --fields"},
      {{"query"}, "query needs the text to look for"},
      {{"list", "-o", "x"}, "unknown option \"-o\" for this command"},
      {{"export", "--format"}, "--format needs a value"},
  };
  for (const auto& [args, message] : cases) {
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.status, convert::kStatusUsage) << message;
    // ASSERT rather than EXPECT, because the next line indexes messages[0].
    ASSERT_EQ(out.messages.size(), 1u) << message;
    EXPECT_EQ(out.messages[0].find(message), 0u) << out.messages[0];
  }
  // All cases share one home, so a file made by any of them would still show up here.
  EXPECT_TRUE(home.Names().empty()) << "a wrong command line touches no file";
}

TEST(Commands, HelpAndVersion) {
  TempDir home;
  // A request for help wins wherever it stands: "import x -h" prints the usage with status 0,
  // although x neither exists nor says its format. Only the first list spells out its type; the
  // others are converted to it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"export", "--help"}, {"-h"}, {"help"}, {"import", "x", "-h"}}) {
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.output.find("Usage: vellamor-convert COMMAND"), 0u);
  }
  EXPECT_EQ(test::RunIn(home, {"--version"}).output, "vellamor-convert 5.0a\n");
}

// Options before or after the command, "=" or a separate value, "--"
// ending the options, "-" for standard output: the usual forms.
TEST(Commands, OptionsAreReadTheUsualWay) {
  TempDir home;
  {
    // The inner block ends ds before the converter is run on the same pair of files.
    DataSet ds;
    test::OpenDefault(ds, home, "VELLDATA.005", "VELLKEYS.005");
    test::AddContact(ds, "Lovelace", "Ada");
  }
  // All four forms must select data set 5 and the one field. The shortened names in the last are
  // as short as they can be: "--fi" would fit both --fileid and --fields, while "--fie" and
  // "--fil" fit one each.
  const std::vector<std::string> forms[] = {
      {"--fileid", "5", "list", "--fields", "LastName"},
      {"list", "--fileid=5", "--fields=LastName"},
      {"--fields", "LastName", "list", "--fileid", "5"},
      {"list", "--fie=LastName", "--fil", "5"},  // unambiguous prefixes
  };
  // The failure texts read args[0] and args[1], so a form added here needs at least two words.
  for (const std::vector<std::string>& args : forms) {
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.status, 0) << args[0] << " " << args[1] << ": " << test::MessagesOf(out);
    EXPECT_EQ(out.output, "Lovelace\n") << args[0] << " " << args[1];
  }
  // No -o, "-o -": standard output, and then vCard unless --format says.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export", "--fileid", "5"},
                                               {"export", "-o", "-", "--fileid", "5"},
                                               {"--output=-", "--fileid=5", "export"}}) {
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.status, 0) << test::MessagesOf(out);
    EXPECT_EQ(out.output.find("BEGIN:VCARD\r\n"), 0u) << args[1];
  }
  EXPECT_FALSE(home.Exists("-")) << "\"-o -\" writes no file named \"-\"";
  // "--" ends the options: a file whose name begins with a dash.
  test::WriteBytes(home / "-odd.csv", "LastName\r\nHopper\r\n");
  ::chdir(home.path.c_str());
  convert::Outcome dashed = test::RunIn(home, {"import", "--fileid", "5", "--", "-odd.csv"});
  EXPECT_EQ(dashed.status, 0) << test::MessagesOf(dashed);
  EXPECT_EQ(dashed.messages.back(), "1 contacts added to VELLDATA.005");
}

TEST(Commands, TheFormatFollowsTheFileName) {
  TempDir home;
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    test::AddContact(ds, "Lovelace", "Ada");
  }
  // Extensions count without regard to case. The files written here are also the input of the
  // import loop below, so the order of the two loops matters.
  const std::pair<std::string, std::string> outputs[] = {
      {"a.vcf", "BEGIN:VCARD"}, {"b.VCARD", "BEGIN:VCARD"}, {"c.csv", "FirstName,LastName,"}, {"d.CSV", "FirstName,"}};
  for (const auto& [name, start] : outputs) {
    convert::Outcome out = test::RunIn(home, {"export", "-o", home / name});
    EXPECT_EQ(out.status, 0) << name << ": " << test::MessagesOf(out);
    EXPECT_EQ(test::ReadBytes(home / name).find(start), 0u) << name;
  }
  for (const char* name : {"a.vcf", "b.VCARD", "c.csv"}) {
    // A fresh directory for each file makes the import create VELLAMOR.DAT itself, and the message
    // then proves that the exported contact can be read back. With no --format given, the
    // extension alone picks the reader.
    TempDir other;
    convert::Outcome out = test::RunIn(other, {"import", home / name});
    EXPECT_EQ(out.messages.back(), "1 contacts added to VELLAMOR.DAT") << name << ": " << test::MessagesOf(out);
  }
  // A name that does not say: a missing file is missing, a present one asks.
  convert::Outcome missing = test::RunIn(home, {"import", "/nonexistent"});
  // The plain error status, not the usage one, shows that the file is looked for before its format
  // is asked about.
  EXPECT_EQ(missing.status, convert::kStatusError);
  EXPECT_EQ(missing.messages.at(0), "/nonexistent: no such file");
  test::WriteBytes(home / "contacts.txt", "LastName\r\nX\r\n");
  convert::Outcome unsaid = test::RunIn(home, {"import", home / "contacts.txt"});
  EXPECT_EQ(unsaid.status, convert::kStatusUsage);
  EXPECT_NE(unsaid.messages.at(0).find("give --format vcard or --format csv"), std::string::npos);
}

TEST(Commands, ErrorsSayWhatAndChangeNothing) {
  // One home serves all the failing runs, so the check of its names further down covers them
  // together.
  TempDir home;
  {
    convert::Outcome out = test::RunIn(home, {"import", home / "missing.vcf"});
    EXPECT_EQ(out.status, convert::kStatusError);
    EXPECT_EQ(out.messages.at(0), home / "missing.vcf" + ": no such file");
  }
  {
    convert::Outcome out = test::RunIn(home, {"export", "--format", "vcard", "--fileid", "5"});
    EXPECT_EQ(out.status, convert::kStatusError);
    EXPECT_EQ(out.messages.at(0), "no data set VELLDATA.005 in " + home.path);
  }
  {
    convert::Outcome out = test::RunIn(home, {"import", "--catalogue", "3", home / "missing.csv"});
    EXPECT_EQ(out.status, convert::kStatusError) << "the input is read first";
  }
  test::WriteBytes(home / "in.csv", "LastName\r\nX\r\n");
  {
    // With the input now readable, the run gets as far as the data set. A missing catalogue data
    // set is not created by an import, unlike one chosen with --fileid, and the message sends the
    // user to the Files menu instead.
    convert::Outcome out = test::RunIn(home, {"import", "--catalogue", "3", home / "in.csv"});
    EXPECT_EQ(out.status, convert::kStatusError);
    EXPECT_NE(out.messages.at(0).find("no data set VELLAMOR.003"), std::string::npos) << out.messages[0];
    EXPECT_NE(out.messages.at(0).find("Files menu"), std::string::npos) << out.messages[0];
  }
  EXPECT_EQ(home.Names(), std::vector<std::string>{"in.csv"});
  // A damaged key file: the program's own check, error 54, nothing written.
  test::WriteBytes(home / "VELLAMOR.KEY", std::string(26441, 'x'));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "--format", "csv"}, {"import", home / "in.csv"}, {"list"}}) {
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.status, convert::kStatusError) << args[0];
    EXPECT_TRUE(test::AnyMessageHas(out, "not a key file (run-time error 54)")) << test::MessagesOf(out);
  }
  EXPECT_EQ(test::ReadBytes(home / "VELLAMOR.KEY"), std::string(26441, 'x'));
}

// A pipe or a device named by -o (-o /dev/null) is not a file to replace:
// renaming over it would put a regular file in its place.
TEST(Commands, ExportRefusesToReplaceWhatIsNotAFile) {
  TempDir home;
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    test::AddContact(ds, "Lovelace", "Ada");
  }
  const std::string pipe = home / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // --format is needed because the name "pipe" has no extension; without it the run would stop at
  // the unknown format before looking at what kind of file this is.
  convert::Outcome out = test::RunIn(home, {"export", "--format", "vcard", "-o", pipe});
  EXPECT_EQ(out.status, convert::kStatusError);
  EXPECT_TRUE(test::AnyMessageHas(out, pipe + ": not a regular file")) << test::MessagesOf(out);
  struct stat st {};
  // lstat looks at the directory entry itself, so a symbolic link put in the pipe's place would be
  // noticed too.
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still there";
  EXPECT_EQ(home.Names().size(), 4u) << "no temporary file is left beside it (data, key, extras, pipe)";
}

TEST(Commands, DataSetsAreChosenAsTheProgramChoosesThem) {
  TempDir home;
  test::WriteBytes(home / "in.csv", "LastName\r\nHere\r\n");
  // Three of the four choices lead to VELLAMOR.DAT, which therefore receives the same contact
  // three times. Each run still reports 1, so the message counts what that run added, not the
  // total, and an identical contact is not skipped. File number 7 is padded to three digits.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "VELLAMOR.DAT"},
      {{"--fileid", "0"}, "VELLAMOR.DAT"},
      {{"--fileid", "7"}, "VELLDATA.007"},
      {{"--catalogue", "2"}, "VELLAMOR.DAT"},
  };
  for (const auto& [choice, data] : cases) {
    std::vector<std::string> args = {"import", home / "in.csv"};
    args.insert(args.end(), choice.begin(), choice.end());
    convert::Outcome out = test::RunIn(home, args);
    EXPECT_EQ(out.messages.back(), "1 contacts added to " + data);
  }
  EXPECT_TRUE(test::Exists(home / "VELLKEYS.007"));
  // A catalogue data set is used when the program's Files menu made it.
  CreateDataSetFiles(home / "VELLAMOR.004", home / "VELLKEY.004");
  convert::Outcome out = test::RunIn(home, {"import", "--catalogue=4", home / "in.csv"});
  EXPECT_EQ(out.messages.back(), "1 contacts added to VELLAMOR.004");
  // The field name is given in lower case on purpose: --fields accepts it as LastName.
  EXPECT_EQ(test::RunIn(home, {"list", "--catalogue", "4", "--fields", "lastname"}).output, "Here\n");
}

// mutt's format: an address a line, the name, the first number; only
// contacts with an address; names, addresses and numbers found without
// regard to case or accents.
TEST(Commands, QueryInMuttsFormatByNameAddressOrAnyPartOfANumber) {
  TempDir home;
  home.Write("in.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\nTEL:5551234567\r\n"
             "EMAIL;TYPE=WORK:jm@example.org\r\nEMAIL:juergen@example.net\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zo\xC3\xAB;Ann;;;\r\nFN:Ann Zo\xC3\xAB\r\nTEL:555-9876\r\n"
             "EMAIL:ann@zoe.example\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Bob;;;\r\nTEL:+44 20 79\r\nEMAIL:bob@example.com\r\n"
             "END:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;No Mail;;;\r\nTEL:5559999\r\nEND:VCARD\r\n");
  ASSERT_EQ(test::RunIn(home, {"import", home / "in.vcf"}).status, 0);
  {
    DataSet ds;  // a contact made in the program has no address either
    test::OpenDefault(ds, home);
    // This number also contains 555, so the query "555" must leave out Zola as well as Smith.
    test::AddContact(ds, "Zola", "Emile", "5551111111");
  }
  // The number is expected just as the card wrote it, dashes, blanks and plus sign included.
  const std::string juergen = "jm@example.org\tJ\xC3\xBCrgen M\xC3\xBCller\t5551234567",
                    juergen2 = "juergen@example.net\tJ\xC3\xBCrgen M\xC3\xBCller\t5551234567",
                    ann = "ann@zoe.example\tAnn Zo\xC3\xAB\t555-9876", bob = "bob@example.com\tBob Jones\t+44 20 79";
  // Numbers are compared by their digits: "(555) 123" becomes 555123, which is in 5551234567 but
  // not in 555-9876, and "2079" is found in "+44 20 79". "müller, j" matches the name written last
  // name first. Where several contacts match, the lines are expected in name order, Müller before
  // Zoë.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"zoe", {ann}},                  // without its accent
      {"ZO\xC3\x8B", {ann}},            // in upper case
      {"muller", {juergen, juergen2}},  // every address of the contact
      {"m\xC3\xBCller, j", {juergen, juergen2}},
      {"example.com", {bob}},          // by address
      {"555", {juergen, juergen2, ann}},  // by number: not Smith, who has no address
      {"(555) 123", {juergen, juergen2}},
      {"2079", {bob}},
      {"zola", {}},
      {"no mail", {}},
  };
  for (const auto& [query, lines] : cases) {
    convert::Outcome out = test::RunIn(home, {"query", query});
    // mutt takes the first line as a message and reads addresses from the second on, so the count
    // line is expected even when nothing was found.
    std::string expected =
        "Vellamor: " + std::to_string(lines.size()) + (lines.size() == 1 ? " address\n" : " addresses\n");
    for (const std::string& l : lines) expected += l + "\n";
    EXPECT_EQ(out.output, expected) << query;
    // Finding nothing gives a status other than 0, although the count line is still written to the
    // output.
    EXPECT_EQ(out.status, lines.empty() ? convert::kStatusError : 0) << query;
  }
}

TEST(Commands, ListGivesTabSeparatedFieldsInNameOrder) {
  TempDir home;
  {
    DataSet ds;
    test::OpenDefault(ds, home);
    // Zorn is added before Adams, so only sorting by name can put Adams first in the list.
    test::AddContact(ds, "Zorn", "Zed", "5551234567", "tab\there");
    test::AddContact(ds, "Adams", "Al");
  }
  // An empty field keeps its separator, hence the two tabs after Adams. Ten stored digits are
  // shown as (555) 123-4567. AddContact puts the tab byte into the record, and it comes out as the
  // code page 437 glyph for byte 9.
  EXPECT_EQ(test::RunIn(home, {"list", "--fields", "LastName,Phone1,Notes1"}).output,
            "Adams\t\t\nZorn\t(555) 123-4567\ttab\xE2\x97\x8Bhere\n")
      << "a tab byte in a record is its glyph, never a separator";
  const std::string all = test::RunIn(home, {"list"}).output;
  // Without --fields the first name leads, and the empty fields still hold their places.
  EXPECT_EQ(all.substr(0, all.find('\n')), "Al\tAdams\t\t\t\t\t\t\t\t\t\t");
}

}  // namespace
}  // namespace vel
