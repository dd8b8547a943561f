// The resident-service layer on tmux (see resident.h for what it promises).
//
// Phases of the process: Starting (the program as the shell started it),
// then, after the first Sleep, the daemon: Asleep in its socket's poll, or
// Active on a pop-up's terminal. The files of one copy, all in the private
// directory and named for the tmux server: STEM.sock, the socket, and
// STEM.lock, held from the installation check to the binding so that two
// starts at once never both install (and there only while it is held),
// and STEM.keys, the bindings the hot keys had before (resident_saved_keys.h).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/resident/resident.h"
#include "platform/resident/resident_control.h"
#include "platform/resident/resident_hot_key.h"
#include "platform/resident/resident_peers.h"
#include "platform/resident/resident_question.h"
#include "platform/resident/resident_tmux.h"
#include "platform/resident/resident_watch.h"
#include "platform/resident/resident_wire.h"

namespace vel::resident {

struct LayerPaths {
  std::string directory;  // the private directory
  std::string socket;     // STEM.sock in it
  std::string lock;       // STEM.lock in it
  std::string keys;       // STEM.keys in it: the bindings saved
  std::string client;     // the pop-up client executable
};

class TmuxResident final : public ResidentLayer {
 public:
  TmuxResident(TmuxServer server, LayerPaths paths);
  ~TmuxResident() override;

  void SetHotKey(std::string_view spec) override;
  RunningCopy FindRunningCopy() override;
  WokenBy Sleep(Io*& display) override;
  Removal EndResident() override;
  ResidentPhase Phase() const override { return phase_; }
  void ShowUncaughtError(int number, long address) override;

 private:
  // Going resident (resident_install.cpp).
  void GoResident(Io*& display);
  bool Install();
  bool OpenSocket();
  bool BindHotKey();
  void Uninstall();
  bool KeyLeadsHere(const std::string& key);
  bool BindingsLeadHere();
  void TakeLock();
  void DropLock();
  void BecomeAsleep();
  // The last step of an end by a signal taken in a pop-up.
  static void RemoveBeforeEnd();
  static TmuxResident* endingCopy;

  // Asleep and active (resident_layer.cpp).
  WokenBy WaitForActivation(Io*& display);
  std::optional<WokenBy> TakeConnection(Spoken& spoken, Io*& display);
  void StartPopup(int conn, int terminal, const wire::Message& popup, Io*& display);
  void FinishActivation(Io*& display);
  void ClosePopup();
  bool ServerGone();
  [[noreturn]] void EndWithServer();
  [[noreturn]] void EndBySignal(int sig);

  TmuxServer server_;
  TmuxControl control_;  // the daemon's connection for its questions
  LayerPaths paths_;
  std::vector<std::string> keyNames_;  // from SetHotKey
  bool haveHotKey_ = false;
  ResidentPhase phase_ = ResidentPhase::Starting;

  int lockFd_ = -1;
  int listenFd_ = -1;
  int serverPidFd_ = -1;
  int wakeFd_ = -1;  // the signal handlers' wake-up pipe
  // The bindings the hot keys had before: key name and list-keys line
  // (empty: none).
  std::vector<std::pair<std::string, std::string>> saved_;

  Io* asleepDisplay_ = nullptr;  // the starting display, given back: shows nothing
  std::unique_ptr<Io> popupDisplay_;
  int terminalFd_ = -1;          // the pop-up's terminal
  int clientFd_ = -1;            // who waits for the answer at the next Sleep
  InterruptBlock question_;      // what a starting copy asked, to be answered then
  PendingPeers peers_;  // asleep: the connections that have not spoken yet
  ActiveWatch watch_;
};

}  // namespace vel::resident
