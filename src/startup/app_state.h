// The module state of the program: what start-up sets, what the main loop
// keeps between activations, and the state of every subsystem. One App lives
// for the whole run (also while resident); start-up alone holds it and hands
// each screen the parts it works on (startup/app_contexts.h).
#pragma once
#include <cstdint>
#include <string>

#include "browse/list_state.h"
#include "options/options_state.h"
#include "platform/core/build_version.h"
#include "reports/report_state.h"
#include "startup/resident_state.h"
#include "store/config_file.h"
#include "store/data_set.h"
#include "ui/screen_toolkit.h"
#include "ui/ui_state.h"

namespace vel {

// Set during start-up; read by every other subsystem.
struct StartupState {
  std::string programDir;  // ProgramDir: always ends in "/"
  bool noResident = false;             // NoResident
  std::string commandTail;             // CommandTail, after parsing the FileId
  std::string swapFilePath;            // SwapFilePath
  int16_t startCursorRow = 1;          // StartCursorRow
  int16_t startCursorColumn = 1;       // StartCursorColumn
  ScreenCopy userScreen;               // UserScreen
  std::string productName = "Vellamor";
  std::string versionText = kVersionText;  // from the build
  std::string hotKeyText = "<ALT>+T";
  std::string underscoreLine = std::string(80, '_');
};

// Kept by the main loop between activations.
struct LoopState {
  std::string dataDir;         // DataDir
  std::string dataFileName;    // DataFileName
  std::string keyFileName;     // KeyFileName
  std::string configFileName;  // ConfigFileName
  ScreenCopy activationScreen;       // ActivationScreen
  int16_t activationCursorRow = 1;   // ActivationCursorRow
  bool uninstallRequested = false;   // UninstallRequested
};

struct App {
  Ui ui;
  StartupState start;
  LoopState loop;
  DataSet data;
  ConfigFile config;
  ListState list;
  ReportState reports;
  int16_t catalogueFileNumber = 2;  // the file catalogue's current file number
  OptionsState options;
  ResidentState resident;  // the resident-service layer

  Io& io() { return *ui.io; }
};

}  // namespace vel
