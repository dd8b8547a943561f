// One tmux client in control mode (`tmux -C`) that the resident copy keeps
// for what it asks tmux as a pop-up opens: each question is a line written
// and an answer read, instead of a tmux process started. The client must be
// attached to a session to stay; it is, to the pane's, without the panes'
// output and without a say in the window's size. What tmux tells it between
// answers (notifications) is read and dropped.
//
// When the connection breaks (its session ended, it was detached) or does
// not answer in time, the question goes to a tmux started for it (RunTmux),
// and the next question opens a new connection.
#pragma once
#include <string>
#include <vector>

#include "platform/resident/resident_tmux.h"

namespace vel::resident {

class TmuxControl {
 public:
  static constexpr int kAnswerWaitMs = 2000;

  explicit TmuxControl(TmuxServer server) : server_(std::move(server)) {}
  TmuxControl(const TmuxControl&) = delete;
  TmuxControl& operator=(const TmuxControl&) = delete;
  ~TmuxControl() { Close(); }

  // As RunTmux: commands separated by ";" words, their outputs one after
  // the other; ran when every one succeeded. target names the pane whose
  // session a new connection attaches to.
  TmuxResult Run(const std::vector<std::string>& args, const std::string& target);
  // The connection's output, for a poll while asleep (-1: none), and the
  // reading of what it has sent there.
  int Fd() const { return out_; }
  void Drain();
  void Close();

 private:
  bool Open(const std::string& target);
  bool Ask(const std::vector<std::string>& args, TmuxResult& result);
  // Reads what has come; false when the connection is gone.
  bool ReadSome(int timeoutMs);

  TmuxServer server_;
  int pid_ = -1, in_ = -1, out_ = -1;
  std::string pending_;  // read, not yet a whole line
};

// One command's words as a line of tmux's command language: each word in
// double quotes, so that nothing in it is read as syntax.
std::string ControlLine(const std::vector<std::string>& words);

}  // namespace vel::resident
