// The folder of cards: file names made from UIDs never leave the folder, and
// export and import --vdir carry contacts across whole.
#include <gtest/gtest.h>

#include "convert_fixture.h"
#include "vdir_files.h"

namespace vel {
namespace {

using test::TempDir;

// The flag says whether the UID itself serves as the name with ".vcf" added. Where it does not,
// the name must differ from that but still pass the checks on every name below.
TEST(VdirFiles, AUidBecomesAFileNameInsideTheFolder) {
  const std::pair<std::string, bool> cases[] = {
      {"3f2504e0-4f89-41d3-9a0c-0305e82c3301", true},
      {"phone-1234@example.org", true},
      {"../../etc/passwd", false},
      {"a/b", false},
      {".hidden", false},
      {"with blank", false},
      {"line\nbreak", false},
      {std::string(300, 'x'), false},
      {"", false},
  };
  for (const auto& [uid, asItIs] : cases) {
    const std::string name = convert::CardFileName(uid);
    EXPECT_EQ(name == uid + ".vcf", asItIs) << uid;
    EXPECT_EQ(name.find('/'), std::string::npos) << uid;
    // Together with the ending this rules out a bare ".vcf" for the empty UID, so some name has to
    // be made even from nothing.
    EXPECT_NE(name[0], '.') << uid;
    EXPECT_TRUE(name.ends_with(".vcf")) << uid;
  }
  // Two UIDs that both need a made name must not get the same one, or two contacts would share a
  // file.
  EXPECT_NE(convert::CardFileName("a/b"), convert::CardFileName("a/c"));
}

TEST(VdirFiles, ExportAndImportCarryContactsAcrossWhole) {
  TempDir from, to;
  from.Write("in.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:../../escape\r\nN:Lovelace;Ada;;;\r\nEMAIL:ada@example.org\r\n"
             "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Babbage;Charles;;;\r\nEND:VCARD\r\n");
  ASSERT_EQ(test::RunIn(from, {"import", from / "in.vcf"}).status, 0);
  convert::Outcome out = test::RunIn(from, {"export", "--vdir", from / "cards"});
  ASSERT_EQ(out.status, 0) << test::MessagesOf(out);
  EXPECT_EQ(out.messages.back(), "2 contacts exported from VELLAMOR.DAT to " + from / "cards/" + " (2 files written)");
  // From the cards folder "../../escape" leads to the parent of the root, so that is where a UID
  // used unchanged would have put its file.
  EXPECT_FALSE(test::Exists(from.root.parent_path() / "escape.vcf"));
  EXPECT_TRUE(test::Exists(from / ("cards/" + convert::CardFileName("../../escape"))));
  // Written again unchanged: no file is written.
  EXPECT_EQ(test::RunIn(from, {"export", "--vdir", from / "cards/"}).messages.back(),
            "2 contacts exported from VELLAMOR.DAT to " + from / "cards/" + " (0 files written)");
  convert::Outcome in = test::RunIn(to, {"import", "--vdir", from / "cards"});
  ASSERT_EQ(in.status, 0) << test::MessagesOf(in);
  // Compares everything both sides export as one text, so a changed line, a lost card or another
  // order of the cards fails.
  EXPECT_EQ(test::RunIn(to, {"export", "--format", "vcard"}).output,
            test::RunIn(from, {"export", "--format", "vcard"}).output);
}

}  // namespace
}  // namespace vel
