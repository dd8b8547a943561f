// Other address books read what the converter writes, and what they write
// imports whole: abook (which also exports vCard without VERSION lines) and
// khard (one card a file in a folder). Each is skipped when not installed
// (Debian packages abook and khard, in scripts/deps.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "convert_fixture.h"
#include "store/contact_extras.h"

namespace vel {
namespace {

using test::TempDir;

// The shell looks the tool up on PATH and its exit status alone answers; both output streams are
// discarded, so a missing tool prints nothing into the test log.
bool Installed(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a command.
std::string OutputOf(const std::string& command) {
  // Stays empty when the pipe cannot be opened, so a command that never ran shows up as a failed
  // search in the caller. Standard error is not captured unless the command itself adds 2>&1.
  std::string text;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    ::pclose(p);
  }
  return text;
}

// A data set of three contacts; the names as UTF-8, in name order.
const std::vector<std::string> kNames = {"Jürgen Müller", "Ann O'Neill", "René Zola"};

// The names go in as code page 437 bytes (0x81 is ü, 0x82 is é) while kNames holds UTF-8, so
// finding them in a tool's output also proves the conversion. The first note holds characters that
// vCard text must escape.
void ThreeContacts(const TempDir& home) {
  DataSet ds;
  test::OpenDefault(ds, home);
  test::AddContact(ds, "M\x81ller", "J\x81rgen", "5551234567", "likes, commas; and \\");
  test::AddContact(ds, "O'Neill", "Ann", "   5550100");
  test::AddContact(ds, "Zola", "Ren\x82", "+33 1 4260");
}

std::string Exported(const TempDir& home) {
  convert::Outcome out = test::RunIn(home, {"export", "--format", "vcard", "-o", home / "out.vcf"});
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  EXPECT_EQ(out.status, 0) << test::MessagesOf(out);
  return home / "out.vcf";
}

TEST(RealTools, AbookReadsEveryExportedContact) {
  if (!Installed("abook")) GTEST_SKIP() << "abook is not installed (Debian package abook)";
  TempDir home;
  ThreeContacts(home);
  const std::string read =
      OutputOf("abook --convert --informat vcard --infile '" + Exported(home) + "' --outformat abook");
  // The newline after the name makes abook's value end there, so a name with something appended
  // does not match.
  for (const std::string& name : kNames) EXPECT_NE(read.find("name=" + name + "\n"), std::string::npos) << read;
  // The ten stored digits 5551234567 come out punctuated; the number beginning with + below comes
  // out as it was typed.
  EXPECT_NE(read.find("phone=(555) 123-4567"), std::string::npos) << read;
  EXPECT_NE(read.find("phone=+33 1 4260"), std::string::npos) << read;
}

TEST(RealTools, KhardListsEveryExportedContact) {
  if (!Installed("khard")) GTEST_SKIP() << "khard is not installed (Debian package khard)";
  TempDir home;
  ThreeContacts(home);
  // khard keeps one card a file.
  const std::string all = test::ReadBytes(Exported(home));
  ::mkdir((home / "book").c_str(), 0700);
  int n = 0;
  // Cuts the export into 0.vcf, 1.vcf and 2.vcf. "END:VCARD\r\n" is 11 characters long, so end
  // lies just past the card's line break, and the next search starts there.
  for (size_t at = 0; (at = all.find("BEGIN:VCARD", at)) != std::string::npos; ++n) {
    size_t end = all.find("END:VCARD\r\n", at) + 11;
    test::WriteBytes(home / ("book/" + std::to_string(n) + ".vcf"), all.substr(at, end - at));
    at = end;
  }
  test::WriteBytes(home / "khard.conf", "[addressbooks]\n[[test]]\npath = " + home / "book/" + "\n");
  // HOME points into the temporary folder to keep the user's own home out of the run. Standard
  // error is joined in, so khard's complaints appear in the failure text.
  const std::string listed =
      OutputOf("HOME='" + home.path + "' khard -c '" + home / "khard.conf" + "' list --parsable 2>&1");
  for (const std::string& name : kNames) EXPECT_NE(listed.find(name), std::string::npos) << listed;
  ExtrasFile extras = LoadExtras(home / "VELLAMOR.DAT.extras");
  // A new data set gives its first contact record 2, so the three contacts hold records 2 to 4.
  // The extras file keeps the UIDs by record number.
  for (int r = 2; r <= 4; ++r) {
    ASSERT_NE(ExtrasOfRecord(extras, r), nullptr);
    EXPECT_NE(listed.find(ExtrasOfRecord(extras, r)->uid), std::string::npos) << listed;
  }
}

TEST(RealTools, AVCardFileAbookExportsImportsWhole) {
  if (!Installed("abook")) GTEST_SKIP() << "abook is not installed (Debian package abook)";
  TempDir home;
  test::WriteBytes(home / "book.abook",
                   "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n"
                   "[0]\nname=Ada Lovelace\nemail=ada@example.org\naddress=12 Long Road\naddress2=Apt 4\n"
                   "city=Springfield\nstate=IL\nzip=62701\nphone=555-123-4567\nworkphone=555-0100\n"
                   "mobile=555-0199\nnotes=met at the engine\n\n"
                   "[1]\nname=Jürgen Müller\nphone=+49 30 1234\n");
  test::WriteBytes(home / "book.vcf", OutputOf("abook --convert --informat abook --infile '" + home / "book.abook" +
                                               "' --outformat vcard"));
  convert::Outcome out = test::RunIn(home, {"import", home / "book.vcf"});
  EXPECT_EQ(out.status, 0) << test::MessagesOf(out);
  EXPECT_EQ(out.messages.back(), "2 contacts added to VELLAMOR.DAT") << test::MessagesOf(out);
  // Ada has three numbers and a record holds two: phone and workphone are taken, and the mobile
  // number is reported instead of silently lost.
  EXPECT_TRUE(test::AnyMessageHas(out, "TEL \"555-0199\" left out: two numbers fit"));
  EXPECT_TRUE(test::AnyMessageHas(out, "EMAIL (1 contact)"));
  // A number field is 10 characters wide, so "+49 30 1234", which has 11, is cut to "+49 30 123".
  // A number without an area code lists with three blanks in the parentheses.
  EXPECT_EQ(test::RunIn(home, {"list"}).output,
            "Ada\tLovelace\t\t12 Long Road\tApt 4\tSpringfield\tIL\t62701\t(555) 123-4567\t(   ) 555-0100\t"
            "met at the engine\t\n"
            "Jürgen\tMüller\t\t\t\t\t\t\t+49 30 123\t\t\t\n");
}

}  // namespace
}  // namespace vel
