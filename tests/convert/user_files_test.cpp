// Files the user names on the command line: taken exactly as written, read
// whatever kind of file they are, and the data set only read where a
// command only reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "convert_fixture.h"
#include "program_process.h"

namespace vel {
namespace {

using test::TempDir;

void OneContact(const TempDir& home) {
  DataSet ds;
  test::OpenDefault(ds, home);
  test::AddContact(ds, "Lovelace", "Ada", "5551234567");
}

// The lookup without regard to case is for the program's own files: a file
// the user names that differs only in case is another file.
TEST(UserFiles, NamedPathsAreTakenExactlyAsWritten) {
  TempDir home;
  OneContact(home);
  test::WriteBytes(home / "OUT.CSV", "someone else's file");
  convert::Outcome out = test::RunIn(home, {"export", "--format", "csv", "-o", home / "out.csv"});
  EXPECT_EQ(out.status, 0) << test::MessagesOf(out);
  EXPECT_EQ(test::ReadBytes(home / "OUT.CSV"), "someone else's file");
  EXPECT_NE(test::ReadBytes(home / "out.csv").find("Lovelace"), std::string::npos);

  test::WriteBytes(home / "IN.CSV", "LastName\r\nHopper\r\n");
  out = test::RunIn(home, {"import", home / "in.csv"});
  EXPECT_EQ(out.status, convert::kStatusError);
  EXPECT_EQ(out.messages.at(0), home / "in.csv" + ": no such file");
}

// A pipe, a FIFO or a process substitution (<(cat file)) cannot seek.
TEST(UserFiles, InputThatCannotSeekIsRead) {
  TempDir home;
  std::string csv = "LastName,FirstName\r\n";
  for (int i = 0; i < 300; ++i) csv += "Name" + std::to_string(i) + ",x\r\n";  // more than one read of a pipe
  // A FIFO, written by another thread while the converter reads it.
  const std::string fifo = home / "contacts.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd >= 0) (void)!::write(fd, csv.data(), csv.size()), ::close(fd);
  });
  convert::Outcome out = test::RunIn(home, {"import", fifo});
  writer.join();
  EXPECT_EQ(out.status, 0) << test::MessagesOf(out);
  EXPECT_EQ(out.messages.back(), "300 contacts added to VELLAMOR.DAT");
  // A pipe, as /dev/stdin and as "-", with the format from --format.
  for (const char* path : {"/dev/stdin", "-"}) {
    TempDir other;
    const test::ProcessResult r = test::RunProcess(VEL_CONVERT_PROGRAM, {"import", "--format", "csv", path},
                                                   {{"VELLAMOR_HOME", other.path}}, csv);
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    EXPECT_NE(r.err.find("300 contacts added"), std::string::npos) << path << ": " << r.err;
  }
  // Standard input has no name to tell the format by.
  TempDir other;
  const test::ProcessResult unsaid =
      test::RunProcess(VEL_CONVERT_PROGRAM, {"import", "-"}, {{"VELLAMOR_HOME", other.path}}, csv);
  EXPECT_EQ(unsaid.status, convert::kStatusUsage) << unsaid.err;
  EXPECT_NE(unsaid.err.find("give --format vcard or --format csv"), std::string::npos) << unsaid.err;
  EXPECT_TRUE(other.Names().empty()) << "nothing was made";
}

// A read-only bind mount of a data directory, when this test may make one
// (root with the capability).
struct ReadOnlyView {
  TempDir mountPoint;
  bool mounted = false;
  explicit ReadOnlyView(const TempDir& of) {
    mounted = ::mount(of.path.c_str(), mountPoint.path.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted && ::mount(nullptr, mountPoint.path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      ::umount2(mountPoint.path.c_str(), MNT_DETACH);
      mounted = false;
    }
  }
  ~ReadOnlyView() {
    if (mounted) ::umount2(mountPoint.path.c_str(), MNT_DETACH);
  }
};

TEST(UserFiles, CommandsThatOnlyReadWorkOnAReadOnlyMount) {
  TempDir home;
  OneContact(home);
  ReadOnlyView view(home);
  if (!view.mounted) GTEST_SKIP() << "cannot make a read-only bind mount here (" << std::strerror(errno) << ")";
  const TempDir& ro = view.mountPoint;
  convert::Outcome list = test::RunIn(ro, {"list", "--fields", "LastName"});
  EXPECT_EQ(list.status, 0) << test::MessagesOf(list);
  EXPECT_EQ(list.output, "Lovelace\n");
  // The contact has no e-mail address, so mutt's query lists nobody; it
  // must not fail for want of write access.
  convert::Outcome query = test::RunIn(ro, {"query", "ada"});
  EXPECT_EQ(test::MessagesOf(query).find("error"), std::string::npos) << test::MessagesOf(query);
  convert::Outcome exported = test::RunIn(ro, {"export", "--format", "vcard"});
  EXPECT_EQ(exported.status, 0) << test::MessagesOf(exported);
  EXPECT_NE(exported.output.find("FN:Ada Lovelace"), std::string::npos);
  // A change still needs write access, and says so.
  test::WriteBytes(home / "in.csv", "LastName\r\nHopper\r\n");
  convert::Outcome import = test::RunIn(ro, {"import", ro / "in.csv"});
  EXPECT_EQ(import.status, convert::kStatusError);
  EXPECT_TRUE(test::AnyMessageHas(import, "(run-time error 70)")) << test::MessagesOf(import);
}

// An export to standard output is written in pieces as it is made: the
// pieces join to the very bytes of the export made whole, and a standard
// output that cannot take them (a full disk) fails the command.
TEST(UserFiles, StandardOutputTakesTheExportInPiecesAndAFailedWriteIsAnError) {
  TempDir home;
  std::string csv = "LastName,FirstName,Street,City,Notes1,Notes2\r\n";
  for (int i = 0; i < 700; ++i)  // more than one piece of each format
    csv += "M\xC3\xBCller" + std::to_string(i) + ",J\xC3\xBCrgen,1 Long Road,Springfield,\"Met at, the fair\",second\r\n";
  test::WriteBytes(home / "in.csv", csv);
  ASSERT_EQ(test::RunIn(home, {"import", home / "in.csv"}).status, 0);
  for (const char* format : {"vcard", "csv"}) {
    const convert::Outcome whole = test::RunIn(home, {"export", "--format", format});
    ASSERT_EQ(whole.status, 0) << test::MessagesOf(whole);
    ASSERT_GT(whole.output.size(), size_t{48} << 10) << format;  // pieces are 32 KiB
    const test::ProcessResult r =
        test::RunProcess(VEL_CONVERT_PROGRAM, {"export", "--format", format}, {{"VELLAMOR_HOME", home.path}});
    EXPECT_EQ(r.status, 0) << format << ": " << r.err;
    EXPECT_TRUE(r.out == whole.output) << format << ": " << r.out.size() << " bytes, not " << whole.output.size();
    const test::ProcessResult full = test::RunProcess(
        "/bin/sh", {"-c", "exec \"$0\" export --format \"$1\" >/dev/full", VEL_CONVERT_PROGRAM, format},
        {{"VELLAMOR_HOME", home.path}});
    EXPECT_EQ(full.status, convert::kStatusError) << format << ": " << full.err;
    EXPECT_NE(full.err.find("standard output: cannot be written"), std::string::npos) << format << ": " << full.err;
  }
}

}  // namespace
}  // namespace vel
