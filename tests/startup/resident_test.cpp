// The program's side of the resident mode, on a layer the test steers: the
// installation check of start-up and the already-resident message, the
// sleep at every pass and a starting copy's question answered by the end of
// an activation alone, activations on a pop-up's own display, un-install with
// the removal done or refused, and uncaught errors of a resident copy.
#include "startup/resident.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "errors/error_handler.h"
#include "platform/core/run_time_error.h"
#include "startup_fixture.h"
#include "support/test_keys.h"
#include "ui/screen_toolkit.h"

namespace vel::test {
namespace {

// Differs from 0 and from the error status, so a test can tell a loop that used up its steps from
// a program that ended by itself.
constexpr int kScriptDone = 99;  // the status when the layer has no wake left

// A resident-service layer that records what the program asks and wakes it
// as the test says. The first Sleep "goes resident" without ending the
// process: the test goes on as the resident copy would.
class ScriptedLayer : public ResidentLayer {
 public:
  enum class Wake { HotKey, Request, Failure };
  struct Step {
    Wake wake;
    // Not owned: the pop-up must outlive the run. It stays null for a Request or a Failure, where
    // Sleep does not read it.
    Io* display = nullptr;  // the pop-up's, for HotKey
  };
  // Sleep takes one step from the front at a time, and throws ProgramEnd once none is left. A
  // script of n wakes that runs to its end therefore shows n + 1 sleeps.
  std::deque<Step> steps;
  RunningCopy running = RunningCopy::None;  // what FindRunningCopy finds
  bool refuseRemoval = false;
  bool failToGoResident = false;
  bool endStartingProcess = false;  // the first Sleep ends the process, as going resident does

  std::string hotKey;
  int copiesLookedFor = 0;
  int sleeps = 0;
  int wokenByACopy = 0;  // the copies that asked, and have not been answered yet
  std::vector<int> answeredAtSleep;  // at each Sleep: the copies answered by it
  int removals = 0;
  std::vector<std::pair<int, long>> errorsShown;
  // The display given to the first Sleep, which is the starting terminal. Later sleeps hand it
  // back whenever no pop-up is open.
  Io* asleep = nullptr;

  void SetHotKey(std::string_view spec) override { hotKey = spec; }
  RunningCopy FindRunningCopy() override {
    ++copiesLookedFor;
    return running;
  }
  // Counting and answering come before anything that can throw, so the Sleep that ends the script
  // is recorded too. A copy that asked during one Sleep is answered by the next: a single Request
  // leaves answeredAtSleep as {0, 1}.
  WokenBy Sleep(Io*& display) override {
    ++sleeps;
    answeredAtSleep.push_back(wokenByACopy);
    wokenByACopy = 0;
    // Both ways out of this block leave the phase at Starting, so Phase() still says "not
    // resident" to whoever handles the error or the end.
    if (phase_ == ResidentPhase::Starting) {
      if (failToGoResident) RaiseError(kErrIllegalArgument, "cannot go resident");
      if (endStartingProcess) throw ProgramEnd{0};
      asleep = display;
    }
    // Points the caller away from the pop-up of the last activation, so that an error raised while
    // asleep does not go to a display that is finished with.
    display = asleep;
    phase_ = ResidentPhase::Asleep;
    if (steps.empty()) throw ProgramEnd{kScriptDone};
    const Step s = steps.front();
    steps.pop_front();
    // The step has been removed already and the phase is Asleep, so the program sees an error of a
    // resident copy, and the next Sleep goes on with the step after it.
    if (s.wake == Wake::Failure) RaiseError(kErrDeviceIo, "asleep");
    // The phase stays Asleep: a copy's question is not an activation, and the display remains the
    // starting terminal.
    if (s.wake == Wake::Request) {
      ++wokenByACopy;
      return WokenBy::CopyAsked;
    }
    display = s.display;
    phase_ = ResidentPhase::Active;
    return WokenBy::HotKey;
  }
  // Gives just the verdict and leaves the phase and the steps alone. After a refusal the program
  // is expected to call Sleep again, which the tests see in the sleep count.
  Removal EndResident() override {
    ++removals;
    return refuseRemoval ? Removal::Refused : Removal::Removed;
  }
  ResidentPhase Phase() const override { return phase_; }
  void ShowUncaughtError(int number, long address) override { errorsShown.emplace_back(number, address); }

 private:
  ResidentPhase phase_ = ResidentPhase::Starting;
};

// A pop-up's display: a terminal of its own, with the user's pane on it.
struct Popup : ScriptedIo {
  // Gives the pane contents and a cursor row that a test can recognise afterwards. Two new Popups
  // start with equal screens, so a fresh one can serve as the expected value.
  Popup() {
    screen.Put(3, 5, 'P', 0x1F);  // the pane under the pop-up
    screen.cursorRow = 7;
  }
};

// A pop-up closed by force once its keys are used up.
struct ClosedPopup : Popup {
 protected:
  // Throws just for an idle wait with the script used up. Keys still in the script are delivered
  // first, and other kinds of wait go to the base class.
  void Pump(int64_t waitMs, WaitKind kind) override {
    if (ScriptDone() && kind == WaitKind::Idle) throw TerminalGone{};
    Popup::Pump(waitMs, kind);
  }
};

// Start-up with a resident layer in place. The app gets a plain pointer to the layer, which
// belongs to the fixture, so a test can set its fields before Run and read its records afterwards.
struct ResidentFixture : StartFixture {
  ScriptedLayer layer;
  ResidentFixture() {
    app.resident.layer = &layer;
    io.Type("x");  // ends the title box's wait
  }
  void HotKey(Io& display) { layer.steps.push_back({ScriptedLayer::Wake::HotKey, &display}); }
  void Request() { layer.steps.push_back({ScriptedLayer::Wake::Request}); }
  // Searches what was last presented, not the screen being drawn, one row at a time; a text that
  // runs over two rows is not found.
  bool Shows(const ScriptedIo& display, const std::string& text) const {
    for (int row = 1; row <= TextScreen::kRows; ++row)
      if (display.presented.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  // Takes the file's existence as the sign that an activation opened the data set, which holds for
  // tests that do not put something at that path themselves.
  bool DataSetOpened() const { return std::filesystem::exists(home.path + "VELLAMOR.DAT"); }
};

constexpr std::string_view kInstalled = "Installed.        Press <ALT>+T to activate.";

TEST(ResidentStart, NoCopyAnswersTheCheck) {
  ResidentFixture f;
  EXPECT_EQ(f.Run(""), kScriptDone);
  EXPECT_EQ(f.layer.hotKey, std::string("\x08\x14\x73", 3));
  EXPECT_EQ(f.layer.copiesLookedFor, 1);
  EXPECT_FALSE(f.app.start.noResident);
  EXPECT_NE(f.io.firstPresented.RowText(15).find(kInstalled), std::string::npos) << "the title box's Installed line";
  EXPECT_EQ(f.layer.sleeps, 1) << "the first pass sleeps";
  EXPECT_FALSE(f.DataSetOpened()) << "nothing is opened before the first activation";
}

TEST(ResidentStart, ARunningCopyEndsTheStart) {
  const struct {
    const char* what;
    RunningCopy running;
    bool resident;
  } cases[] = {
      {"a copy runs", RunningCopy::Found, true},
      {"none", RunningCopy::None, false},
  };
  for (const auto& c : cases) {
    ResidentFixture f;
    f.layer.running = c.running;
    const int status = f.Run("");
    // The steps are empty in both cases. A start that goes resident thus ends with kScriptDone at
    // its first Sleep, while one that finds a running copy returns 0 without sleeping.
    if (c.resident) {
      EXPECT_EQ(status, 0) << c.what;
      ASSERT_EQ(f.io.normalOutput.size(), 1u) << c.what;
      EXPECT_EQ(f.io.normalOutput[0], "Vellamor is already installed.  Press <ALT>+T to activate it.\n") << c.what;
      ASSERT_EQ(f.io.soundsAtWrite.size(), 1u) << c.what;
      // An entry of soundsAtWrite is the number of sounds made before that text was written, so a
      // value above 0 proves the order.
      EXPECT_GT(f.io.soundsAtWrite[0], 0u) << c.what << ": the alarm comes first";
      EXPECT_FALSE(f.io.presentedAny) << c.what << ": no title box, nothing drawn";
      EXPECT_EQ(f.layer.sleeps, 0) << c.what;
    } else {
      EXPECT_EQ(status, kScriptDone) << c.what;
      EXPECT_TRUE(f.io.normalOutput.empty()) << c.what;
      EXPECT_EQ(f.layer.sleeps, 1) << c.what << ": it goes resident";
    }
  }
}

TEST(ResidentStart, NotsrAsksTheLayerNothing) {
  ResidentFixture f;
  // Follows the "x" typed by the fixture: that key ends the title box's wait, and Esc then leaves
  // the list.
  f.io.Type(kEsc);
  EXPECT_EQ(f.Run("/NOTSR"), 0);
  EXPECT_TRUE(f.layer.hotKey.empty());
  EXPECT_EQ(f.layer.copiesLookedFor, 0);
  EXPECT_EQ(f.layer.sleeps, 0);
  EXPECT_TRUE(f.DataSetOpened()) << "a full activation ran";
}

TEST(ResidentLoop, AStartingCopysQuestionIsAnsweredByTheEndOfAnActivationAlone) {
  ResidentFixture f;
  f.Request();
  f.app.loop.activationCursorRow = 1;
  EXPECT_EQ(f.Run(""), kScriptDone);
  EXPECT_EQ(f.layer.answeredAtSleep, (std::vector<int>{0, 1})) << "the next Sleep answers it";
  EXPECT_FALSE(f.DataSetOpened()) << "a request opens no file";
  EXPECT_EQ(f.io.screen.cursorRow, 1);
  EXPECT_EQ(f.io.screen.cursorColumn, 1);
  EXPECT_TRUE(f.io.screen.cursorVisible);
}

TEST(ResidentLoop, ActivationsRunOnThePopupsDisplayAndPutItsScreenBack) {
  ResidentFixture f;
  Popup first, second;
  first.Type(kEsc);
  second.Type(kEsc);
  // Copied before the run, since the activation draws over first.screen.
  const TextScreen pane = first.screen;
  f.HotKey(first);
  f.Request();
  f.HotKey(second);
  EXPECT_EQ(f.Run(""), kScriptDone);
  EXPECT_TRUE(f.Shows(first, "Contact's Name")) << "the list on the first pop-up";
  EXPECT_TRUE(f.Shows(second, "Contact's Name")) << "the list on the second pop-up";
  EXPECT_FALSE(f.Shows(f.io, "Contact's Name")) << "nothing on the starting terminal";
  EXPECT_EQ(first.screen.bytes, pane.bytes) << "Esc puts the pane's screen back";
  EXPECT_EQ(f.app.start.userScreen.size(), TextScreen::kBytes) << "UserScreen is the pop-up's";
  EXPECT_EQ(first.screen.cursorRow, 7) << "the cursor on the row it was on, column 1";
  EXPECT_EQ(first.screen.cursorColumn, 1);
  // Four sleeps: the first wakes for the first pop-up, the second for the copy's question, the
  // third answers that copy and wakes for the second pop-up, and the fourth finds no step and ends
  // the run.
  EXPECT_EQ(f.layer.answeredAtSleep, (std::vector<int>{0, 0, 1, 0})) << "the copy that asked between the pop-ups";
  EXPECT_EQ(f.layer.removals, 0);
}

TEST(ResidentLoop, APopupClosedByForceEndsTheActivationAsLeaveDoes) {
  ResidentFixture f;
  ClosedPopup closed;
  Popup next;
  next.Type(kEsc);
  f.HotKey(closed);
  f.HotKey(next);
  EXPECT_EQ(f.Run(""), kScriptDone);
  EXPECT_TRUE(f.Shows(next, "Contact's Name")) << "the next pop-up works";
  // One sleep for the closed pop-up, one for the next, and the last to end the script. An
  // activation that ended the program on TerminalGone would stop at one.
  EXPECT_EQ(f.layer.sleeps, 3);
  EXPECT_EQ(f.layer.removals, 0);
}

TEST(ResidentLoop, UninstallEndsTheProgramWhenTheLayerRemovesIt) {
  for (bool refused : {false, true}) {
    ResidentFixture f;
    f.layer.refuseRemoval = refused;
    Popup popup;
    // F10 opens the menu and "u" picks the un-install entry. No Esc is needed, as the request
    // itself ends the activation.
    popup.Ext(keys::kF10).Type("u");
    f.HotKey(popup);
    EXPECT_EQ(f.Run(""), refused ? kScriptDone : 0) << refused;
    EXPECT_EQ(f.layer.removals, 1) << refused;
    EXPECT_EQ(f.layer.sleeps, refused ? 2 : 1) << refused << ": refused, it sleeps again";
    if (refused) {
      EXPECT_FALSE(f.app.loop.uninstallRequested) << "a refused removal is not asked again";
    }
    EXPECT_EQ(popup.screen.bytes, Popup().screen.bytes) << refused << ": the user's screen is back";
  }
}

TEST(ResidentErrors, AnUncaughtErrorInAPopupEndsTheCopyThroughEndResident) {
  for (bool refused : {false, true}) {
    ResidentFixture f;
    f.layer.refuseRemoval = refused;
    // A directory under the data file's name makes the opening fail inside the activation, after
    // the copy has gone resident.
    std::filesystem::create_directory(f.home.path + "VELLAMOR.DAT");  // cannot be opened
    Popup popup;
    f.HotKey(popup);
    EXPECT_EQ(f.Run(""), refused ? kScriptDone : kErrorExitStatus) << refused;
    ASSERT_EQ(popup.normalOutput.size(), 1u) << refused << ": the error window on the pop-up";
    EXPECT_NE(popup.normalOutput[0].find("VELLAMOR !ERROR!"), std::string::npos);
    ASSERT_EQ(f.layer.errorsShown.size(), 1u) << refused;
    // Compares the number in the window with the one the layer was told, so the two must agree
    // whatever number the failed opening gives.
    EXPECT_NE(popup.normalOutput[0].find("Error# " + std::to_string(f.layer.errorsShown[0].first)), std::string::npos);
    EXPECT_EQ(f.layer.removals, 1) << refused;
    EXPECT_EQ(f.layer.sleeps, refused ? 2 : 1) << refused << ": refused, it sleeps again";
  }
}

// A display whose error window cannot be written: the handler itself fails.
template <class Display>
struct BrokenWindow : Display {
  // Breaks the last step of error handling, the writing of the window on the user's screen. Being
  // a template, it works for the starting terminal and for a pop-up alike.
  void WriteNormalRows(const std::vector<NormalRow>&) override { throw std::runtime_error("display broke"); }
};

TEST(ResidentErrors, AnExceptionFromAScreenEndsInTheErrorWindowOnce) {
  // The list waits for a key that never comes: the scripted display throws
  // from inside the screen, an exception no screen catches.
  const std::string errorLine = "vellamor: internal error: ";
  {
    ResidentFixture f;
    EXPECT_EQ(f.Run("/NOTSR"), kErrorExitStatus) << "not resident";
    ASSERT_EQ(f.io.normalRows.size(), 6u) << "one error window, on the user's screen";
    // "Error# 51" is nine characters, taken from offset 16 of the row. 51 is the number given to
    // an exception that is not a run-time error.
    EXPECT_EQ(f.io.screen.RowText(12).substr(16, 9), "Error# 51");
    ASSERT_EQ(f.io.errorLines.size(), 1u);
    EXPECT_EQ(f.io.errorLines[0].substr(0, errorLine.size()), errorLine);
    EXPECT_TRUE(f.layer.errorsShown.empty());
    EXPECT_EQ(f.layer.removals, 0);
  }
  {
    ResidentFixture f;
    Popup popup;
    f.HotKey(popup);
    EXPECT_EQ(f.Run(""), kErrorExitStatus) << "resident";
    EXPECT_EQ(popup.normalRows.size(), 6u) << "one error window, on the pop-up";
    EXPECT_EQ(popup.errorLines.size(), 1u);
    // The address is taken from the record itself, so this checks that there is exactly one entry
    // and that its number is 51. With no entry, at(0) throws and the test fails instead of reading
    // past the end.
    EXPECT_EQ(f.layer.errorsShown, (std::vector<std::pair<int, long>>{{51, f.layer.errorsShown.at(0).second}}));
    EXPECT_EQ(f.layer.removals, 1);
  }
}

TEST(ResidentErrors, AFailureInsideTheErrorWindowEndsWithTheErrorStatus) {
  {
    ResidentFixture f;
    BrokenWindow<StartIo> broken;
    broken.Type("x");
    // Replaces the fixture's display, whose typed "x" is then never read; that is why the broken
    // one is given an "x" of its own.
    f.app.ui.io = &broken;
    EXPECT_EQ(f.Run("/NOTSR"), kErrorExitStatus) << "not resident";
  }
  {
    ResidentFixture f;
    BrokenWindow<Popup> popup;
    f.HotKey(popup);
    EXPECT_EQ(f.Run(""), kErrorExitStatus) << "resident";
    EXPECT_TRUE(f.layer.errorsShown.empty()) << "the layer is told nothing of a window that failed";
    EXPECT_EQ(f.layer.removals, 0) << "the copy ends as a failure, its layer unbinding as it goes";
  }
}

TEST(ResidentErrors, AnErrorWhileAsleepGoesToTheLayerToo) {
  ResidentFixture f;
  // The error comes from the first Sleep, after the layer has left the Starting phase. It is
  // therefore reported to the layer and followed by EndResident, although no pop-up was ever open.
  f.layer.steps.push_back({ScriptedLayer::Wake::Failure});
  EXPECT_EQ(f.Run(""), kErrorExitStatus);
  ASSERT_EQ(f.layer.errorsShown.size(), 1u);
  EXPECT_EQ(f.layer.errorsShown[0].first, kErrDeviceIo);
  EXPECT_EQ(f.layer.removals, 1);
}

TEST(ResidentStart, GoneResidentTheShellsScreenSaysSo) {
  ResidentFixture f;
  // The first Sleep throws ProgramEnd with status 0, in place of a process that ends there. The
  // message has to reach the shell's screen all the same.
  f.layer.endStartingProcess = true;
  EXPECT_EQ(f.Run(""), 0);
  ASSERT_EQ(f.io.normalOutput.size(), 1u);
  EXPECT_EQ(f.io.normalOutput[0], "Vellamor is installed.  Press <ALT>+T to activate it.\n");
}

TEST(ResidentErrors, FailingToGoResidentIsAnOrdinaryErrorWindow) {
  ResidentFixture f;
  // The error is raised before the phase changes, so the handler meets a program that is still
  // starting: it shows its window on the terminal and asks the layer for no removal.
  f.layer.failToGoResident = true;
  EXPECT_EQ(f.Run(""), kErrorExitStatus);
  EXPECT_EQ(f.io.screen.RowText(12).substr(16, 8), "Error# 5");
  ASSERT_EQ(f.io.normalOutput.size(), 1u);
  EXPECT_TRUE(f.layer.errorsShown.empty()) << "not resident: nothing for the layer to show";
  EXPECT_EQ(f.layer.removals, 0);
}

}  // namespace
}  // namespace vel::test
