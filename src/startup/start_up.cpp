#include "startup/start_up.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "errors/error_handler.h"
#include "platform/core/build_version.h"
#include "platform/resident/resident.h"
#include "platform/core/run_time_error.h"
#include "platform/files/program_directory.h"
#include "platform/terminal/terminal_io.h"
#include "startup/app_contexts.h"
#include "startup/command_line.h"
#include "startup/info_options.h"
#include "startup/main_loop.h"
#include "startup/resident.h"
#include "startup/usage_screen.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"

namespace vel {

namespace {

std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Steps 3 to 8: the display, the cursor, the user's screen, the names and
// the command line.
void ReadSurroundings(App& app, const std::string& commandTail, const Environment& env) {
  Io& io = app.io();
  app.ui.videoSegment = io.IsMonochrome() ? kMonoSegment : kColourSegment;
  app.start.underscoreLine = std::string(80, '_');
  app.start.startCursorColumn = static_cast<int16_t>(io.StartCursorColumn());
  app.start.startCursorRow = static_cast<int16_t>(std::max(1, io.StartCursorRow() - 1));
  app.start.userScreen = SaveScreen(app.ui);
  app.start.productName = kProductName;
  app.start.versionText = kVersionText;
  app.start.hotKeyText = "<ALT>+T";
  app.start.swapFilePath = app.start.programDir + "Vellamor.$$$";
  app.catalogueFileNumber = 2;
  app.start.commandTail = WithoutLeadingBlanks(commandTail);
  ParseCommandLine(app, env, ResidentLayerAvailable(app));
}

// Step 12: "/NOMOUSE" left -1, so no reset is asked for; a reset that
// reports other than 1 to 3 buttons means no mouse.
void DetectMouse(Ui& ui) {
  if (ui.mouseButtons == 0) ui.mouseButtons = static_cast<int16_t>(MouseReset(ui));
  if (ui.mouseButtons < 1 || ui.mouseButtons > 3) ui.mouseButtons = 0;
}

[[noreturn]] void StartUpSteps(App& app, const std::string& commandTail, const Environment& env) {
  // The directory is chosen first but made only past the usage screen,
  // which leaves nothing behind.
  const ProgramDirChoice programDir = ChooseProgramDirectory(env);
  app.start.programDir = programDir.dir;
  ReadSurroundings(app, commandTail, env);
  if (app.start.commandTail == "?") {
    ShowUsageScreen(app);
    throw ProgramEnd{0};
  }
  if (programDir.toCreate) MakePrivateDirectory(programDir.dir);
  InstallationCheck(app);
  const ScreenCopy underTitle = SaveScreen(app.ui);
  ShowTitleBox(app.ui, TitleOf(app.start), 0);
  FlushKeyboard(app.ui);
  Locate(app.ui, app.start.startCursorRow, 1);
  DetectMouse(app.ui);
  // The key list and the field table are ready in App; memory needs no
  // trimming here.
  RestoreScreen(app.ui, underTitle);
  MainLoop(app);
  throw ProgramEnd{0};  // the main loop ends the program itself
}

}  // namespace

bool ResidentLayerAvailable(const App& app) { return app.resident.layer != nullptr; }

void StartUp(App& app, const std::string& commandTail, const Environment& env) {
  // A resident copy whose removal the layer refuses after an error sleeps
  // on: the main loop runs again.
  for (bool resumed = false;; resumed = true) {
    try {
      if (!resumed) StartUpSteps(app, commandTail, env);
      MainLoop(app);
      throw ProgramEnd{0};  // the main loop ends the program itself
    } catch (const ProgramEnd&) {
      throw;
    } catch (const TerminalGone&) {
      throw;
    } catch (const RunTimeError& e) {
      UncaughtError(app, e.number, e.address, e.what());
    } catch (const std::bad_alloc&) {
      UncaughtError(app, kErrOutOfMemory, ErrorAddressOf(ErrorPlace()), "out of memory");
    } catch (const std::exception& e) {
      UncaughtError(app, kErrInternal, ErrorAddressOf(ErrorPlace()), std::string("internal error: ") + e.what());
    } catch (...) {
      UncaughtError(app, kErrInternal, ErrorAddressOf(ErrorPlace()), "internal error");
    }
  }
}

int RunStartUp(App& app, const std::string& commandTail, const Environment& env) {
  // Only a failure inside the error handler itself gets this far.
  try {
    StartUp(app, commandTail, env);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const TerminalGone&) {
    return 0;  // the terminal went away: the program ends as its normal end does
  } catch (const RunTimeError& e) {
    WriteDiagnostic("Vellamor: error " + std::to_string(e.number) + " at " + std::to_string(e.address) +
                    ": " + e.what());
  } catch (const std::exception& e) {
    WriteDiagnostic(std::string("Vellamor: internal error: ") + e.what());
  } catch (...) {
    WriteDiagnostic("Vellamor: internal error");
  }
  return kErrorExitStatus;
}

int RunProgram(int argc, char** argv) {
  const InfoRequest info = InfoRequestOf(argc, argv);
  if (info == InfoRequest::Version) {
    WriteStandardOutput(VersionLine());
    return 0;
  }
  const Environment env = ReadEnvironment();
  // --help is the usage screen, as "/?" asks for it.
  const std::string tail = info == InfoRequest::Help ? std::string("/?") : CommandTailOf(argc, argv);
  std::unique_ptr<Io> io;
  try {
    io = OpenTerminal();
  } catch (const std::exception& e) {
    WriteDiagnostic(std::string("Vellamor: cannot use this terminal: ") + e.what());
    return kErrorExitStatus;
  }
  const std::unique_ptr<ResidentLayer> layer = OpenResidentLayer(env);
  App app;
  app.ui.io = io.get();
  app.resident.layer = layer.get();
  const int status = RunStartUp(app, tail, env);
  io->ReleaseDisplay();
  return status;
}

}  // namespace vel
