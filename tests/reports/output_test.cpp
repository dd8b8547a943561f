// Where the report goes: the file name prompt and its rules, the overwrite
// question, the Printing window with its test patterns, and a printer that
// is not ready.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "reports/output_selection.h"
#include "reports/wizard_fixture.h"
#include "support/test_keys.h"

namespace vel {
namespace {

using test::kEnter;
using test::kEsc;
using test::ReadBytes;
using test::ReportFixture;
using test::RunsToEnd;
using test::RunWizard;

// Keys and clicks are queued on the fixture's terminal before the prompt or the whole wizard runs,
// and the tests then look at the files left in the fixture's directory, the bells and the screen.
// The queue must hold every answer in the order the questions come. Report files are compared with
// the same golden files as the direct walk, with the probe line and any test patterns in front.
std::string Golden(const std::string& name) {
  return ReadBytes(std::string(VEL_SOURCE_DIR) + "/tests/reports/golden/" + name);
}

// Counts over the whole life of the fixture, so a test that answers several questions sees the sum
// of their alarms.
int Bells(const ReportFixture& f) {
  int n = 0;
  for (const SoundEvent& s : f.sa.io.sounds) n += s.kind == SoundEvent::BellKind ? 1 : 0;
  return n;
}

// A missing name can mean that the prompt returned none, or that the call never got as far as
// returning. Only ended tells the two apart, so it is checked before a missing name is taken for
// Esc.
struct AskRun {
  bool ended = false;
  std::optional<std::string> name;
};

AskRun Ask(ReportFixture& f) {
  AskRun r;
  r.ended = RunsToEnd([&] { r.name = AskFileName(ReportsOf(f.app())); });
  return r;
}

bool IsThere(const std::string& path) {
  struct stat st {};
  // lstat looks at the entry itself and does not follow a link, so even a link that leads nowhere
  // counts as there.
  return ::lstat(path.c_str(), &st) == 0;
}

TEST(AskFileName, NameRules) {
  struct Case { const char* typed; const char* created; };
  const Case cases[] = {
      {"report", "report.TXT"},
      {"12345678", "12345678.TXT"},  // 8 characters and ".TXT": 12, accepted
      {"rep.dat", "rep.dat"},
      {"a.b.c", "a.b.c"},
  };
  // A name without a dot gets ".TXT"; one that already has a dot is kept as typed.
  for (const Case& c : cases) {
    ReportFixture f({});
    f.io().Type(c.typed).Type(kEnter);
    const AskRun r = Ask(f);
    ASSERT_TRUE(r.ended) << c.typed;
    EXPECT_EQ(r.name, f.dir / c.created);
    EXPECT_TRUE(IsThere(f.dir / c.created)) << "created empty by the creation test";
    EXPECT_EQ(Bells(f), 0);
  }
}

TEST(AskFileName, NamesThatCannotBeCreatedSoundTheAlarmAndAskAgain) {
  const char* bad[] = {".", "..", "a/b", "../zqx9", "*", "re?ort", "a b", "c:x", "DIR"};
  // "DIR" becomes DIR.TXT, which exists as a directory and so cannot be opened as a file. It must
  // be refused like the others, without the overwrite question.
  for (const char* typed : bad) {
    ReportFixture f({});
    ::mkdir((f.dir / "DIR.TXT").c_str(), 0700);
    std::ofstream(f.dir / "other.TXT") << "keep";
    // The single Esc serves the second prompt. At an overwrite question it would do nothing, and
    // the run would not end.
    f.io().Type(typed).Type(kEnter).Type(kEsc);
    const AskRun r = Ask(f);
    ASSERT_TRUE(r.ended) << typed;
    EXPECT_FALSE(r.name) << typed << ": Esc at the second prompt";
    EXPECT_EQ(Bells(f), 1) << typed << ": the alarm, and no overwrite question";
    EXPECT_FALSE(IsThere(f.dir / "a")) << "nothing outside the program's directory";
    EXPECT_FALSE(IsThere(f.dir.path + "../zqx9"));
    EXPECT_EQ(ReadBytes(f.dir / "other.TXT"), "keep");
  }
}

TEST(AskFileName, EscAndEmptyAnswers) {
  ReportFixture f({});
  f.io().Type(kEnter).Type(kEnter).Type(kEsc);
  const AskRun r = Ask(f);
  ASSERT_TRUE(r.ended);
  EXPECT_FALSE(r.name) << "empty answers ask again; Esc goes back";
  ReportFixture g({});
  g.io().Click(13, 23);
  EXPECT_FALSE(Ask(g).name) << "the close mark is Esc";
}

TEST(AskFileName, OverwriteQuestion) {
  ReportFixture f({});
  std::ofstream(f.dir / "OLD.TXT") << "old";
  // Found without regard to case. Esc and other keys do nothing; "n" asks
  // for the name again; the right button is "N" too; "y" takes the file.
  f.io().Type("old").Type(kEnter).Type(kEsc).Type("q").Type("n");
  f.io().Type("old").Type(kEnter).RightClick(15, 53);
  // The left click on the same spot is ignored: had it meant "N", the "y" would have gone into a
  // new name prompt.
  f.io().Type("old").Type(kEnter).Click(15, 53).Type("y");
  const AskRun r = Ask(f);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.name, f.dir / "OLD.TXT");
  EXPECT_EQ(ReadBytes(f.dir / "OLD.TXT"), "old") << "emptied only when the channel opens";
  EXPECT_EQ(Bells(f), 3) << "the alarm at every question";
  ReportFixture g({});
  std::ofstream(g.dir / "OLD.TXT") << "old";
  g.io().Type("OLD").Type(kEnter);
  // The keys end at the question, so it is still on the screen to be read; the result does not
  // matter here.
  Ask(g);
  EXPECT_EQ(g.sa.Text(15, 23, 55), "File Exists!  Overwrite it?  Y/N ");
}

TEST(PrintingWindow, TestPatternsForLabels) {
  ReportFixture f(test::StandardContacts());
  // y and n do nothing; Y prints a test pattern and asks again; Esc is N.
  f.io().Type("1").Type("A").Type("3").Type("lab").Type(kEnter).Type("y").Type("n").Type("Y").Type(kEsc);
  ASSERT_TRUE(RunWizard(f));
  std::string pattern;
  for (int i = 0; i < 4; ++i) pattern += std::string(40, 'X') + "\r\n";
  // The first line end closes the phone line and the other four are empty lines, which makes nine
  // lines, as long as one label.
  pattern += "(XXX) XXX-XXXX  (XXX) XXX-XXXX\r\n\r\n\r\n\r\n\r\n";
  // Only the capital Y adds a pattern. The report after it is byte for byte what the walk alone
  // gives.
  EXPECT_EQ(ReadBytes(f.dir / "lab.TXT"), "\r\n" + pattern + Golden("label1_all_us.txt"));
}

TEST(PrintingWindow, PostcardsStartWithSixEmptyLinesOnce) {
  ReportFixture f(test::StandardContacts());
  // Two patterns are printed before the click answers no. The six empty lines come once, between
  // the probe line and the first pattern, and are not repeated with the second.
  f.io().Type("P").Type("A").Type("3").Type("pc").Type(kEnter).Type("Y").Type("Y").Click(14, 48);
  ASSERT_TRUE(RunWizard(f));
  const std::string m(18, ' ');
  std::string pattern;
  for (int i = 0; i < 4; ++i) pattern += m + std::string(40, 'X') + "\r\n";
  pattern += m + "(XXX) XXX-XXXX  (XXX) XXX-XXXX\r\n";
  for (int i = 0; i < 16; ++i) pattern += "\r\n";
  EXPECT_EQ(ReadBytes(f.dir / "pc.TXT"), "\r\n" + std::string("\r\n\r\n\r\n\r\n\r\n\r\n") +
                                             pattern + pattern + Golden("postcard_all_us.txt"));
}

TEST(PrintingWindow, NoQuestionForStandardReportsAndTwoUp) {
  for (const char* type : {"S", "2"}) {
    ReportFixture f(test::StandardContacts());
    // Nothing is queued after the file name, so a test pattern question would leave the wizard
    // waiting and RunWizard would not return true.
    f.io().Type(type).Type("A").Type("3").Type("r").Type(kEnter);
    ASSERT_TRUE(RunWizard(f)) << type;
  }
}

TEST(PrintingWindow, SelectedWithoutTicksWritesOnlyTheProbeLine) {
  ReportFixture f(test::StandardContacts());
  f.io().Type("S").Type("S").Type(kEnter).Type("3").Type("r").Type(kEnter);
  ASSERT_TRUE(RunWizard(f));
  // Opening the channel writes the probe line before the walk finds that no entry is ticked, so
  // the file is not empty.
  EXPECT_EQ(ReadBytes(f.dir / "r.TXT"), "\r\n");
}

TEST(OpenReportChannel, PrinterNotReadyGoesBackToOutputSelection) {
  ReportFixture f(test::StandardContacts());
  ::setenv("VELLAMOR_LPT1", (f.dir / "no/such/port").c_str(), 1);
  // The port path lies in a directory that does not exist, so opening it must fail. The keys end
  // there, with the message still showing.
  f.io().Type("S").Type("A").Type("1");
  EXPECT_FALSE(RunWizard(f));
  EXPECT_EQ(f.sa.Text(14, 26, 53), "Printer (LPT1:) is not ready");
  ReportFixture g(test::StandardContacts());
  // Enter tries the same port again and fails again, then Esc leads back to the output list, where
  // the keys run out. RunWizard is therefore false here too.
  g.io().Type("S").Type("A").Type("1").Type(kEnter).Type(kEsc);
  EXPECT_FALSE(RunWizard(g));
  EXPECT_EQ(g.sa.Text(12, 29, 50), "1] LPT1 (Main Printer)") << "Retry failed again, Esc went back";
  ::unsetenv("VELLAMOR_LPT1");
}

TEST(OpenReportChannel, PrinterGetsTheProbeLineAndTheReport) {
  ReportFixture f(test::StandardContacts());
  ::setenv("VELLAMOR_LPT2", (f.dir / "lp1").c_str(), 1);
  std::ofstream(f.dir / "lp1");
  // Enter takes the range as offered, which covers all contacts, so the output equals the golden
  // file for all. The last Esc declines the test pattern.
  f.io().Type("R").Type("R").Type(kEnter).Type("2").Type(kEsc);
  ASSERT_TRUE(RunWizard(f));
  EXPECT_EQ(f.app().reports.channel.name, "LPT2:");
  ::unsetenv("VELLAMOR_LPT2");
  // The app still holds the channel after the wizard has ended. Releasing it first makes sure that
  // bytes still buffered are in the file before it is read.
  f.app().reports.channel.out.reset();
  EXPECT_EQ(ReadBytes(f.dir / "lp1"), "\r\n" + Golden("rolodex_all_us.txt"));
}

}  // namespace
}  // namespace vel
