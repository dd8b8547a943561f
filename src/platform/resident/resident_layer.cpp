// The resident copy asleep and active: the socket's poll, the requests and
// pop-ups that wake it, the answers it gives at the next Sleep.
#include "platform/resident/internal/resident_layer.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/resident/internal/resident_key_wait.h"
#include "platform/resident/internal/resident_pane_screen.h"
#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_wire.h"
#include "platform/core/run_time_error.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_session.h"

namespace vel::resident {

namespace {

// A resident copy answers within milliseconds, asleep or popped up.
constexpr int kAnswerWaitMs = 3000;
// Only where the kernel cannot watch the server's pid is it looked at.
constexpr int kServerCheckMs = 10000;

void Reply(int fd, wire::Kind kind, const InterruptBlock& block = {}) {
  if (fd < 0) return;
  wire::Message m;
  m.kind = kind;
  m.block = block;
  SendMessage(fd, wire::Encode(m));
}

// The pop-up's own type where this machine describes it, else the types
// every tmux pop-up can stand for. The answer is kept: the descriptions do
// not change under a running copy, and each look is a read of one.
std::string KnownTerminalType(const std::string& term, int fd) {
  static std::string asked, known;
  if (!asked.empty() && asked == term) return known;
  asked = term;
  known = term;
  for (const std::string& type : {term, std::string("tmux-256color"), std::string("screen")}) {
    if (ProbeTerminal(type.c_str(), fd).known) {
      known = type;
      break;
    }
  }
  return known;
}

}  // namespace

TmuxResident::TmuxResident(TmuxServer server, LayerPaths paths)
    : server_(server), control_(std::move(server)), paths_(std::move(paths)) {}

// A resident copy that ends by any other way (a terminal it could not
// start, a failure of the error handler) leaves nothing bound behind.
TmuxResident::~TmuxResident() {
  StopWatch(watch_);
  if (phase_ != ResidentPhase::Starting) Uninstall();
  if (endingCopy == this) endingCopy = nullptr;
  DropLock();
  CloseFd(listenFd_);
  CloseFd(serverPidFd_);
  CloseFd(clientFd_);
  popupDisplay_.reset();
  CloseFd(terminalFd_);
}

void TmuxResident::SetHotKey(std::string_view spec) {
  const std::optional<HotKeySpec> parsed = ParseHotKey(spec);
  if (!parsed) RaiseError(kErrIllegalArgument, "a hot key is two or three bytes");
  keyNames_ = TmuxKeyNames(*parsed);
  haveHotKey_ = true;
}

// The lock is taken before the question and kept until this copy has bound
// the hot key (or ends), so that two starts at once never both install.
RunningCopy TmuxResident::FindRunningCopy() {
  TakeLock();
  int fd = ConnectTo(paths_.socket);
  if (fd < 0) return RunningCopy::None;
  RunningCopy found = RunningCopy::None;
  if (PeerIsSameUser(fd)) {
    wire::Message question;
    question.kind = wire::Kind::Multiplex;
    question.block = RunningCopyQuestion();
    std::string bytes;
    if (SendMessage(fd, wire::Encode(question)) &&
        ReceiveMessage(fd, bytes, nullptr, kAnswerWaitMs) == Received::Message) {
      const std::optional<wire::Message> answer = wire::Decode(bytes);
      if (answer && answer->kind == wire::Kind::Answer && SaysACopyRuns(answer->block)) found = RunningCopy::Found;
    }
  }
  CloseFd(fd);
  return found;
}

WokenBy TmuxResident::Sleep(Io*& display) {
  if (phase_ == ResidentPhase::Starting)
    GoResident(display);
  else
    FinishActivation(display);
  phase_ = ResidentPhase::Asleep;
  return WaitForActivation(display);
}

WokenBy TmuxResident::WaitForActivation(Io*& display) {
  for (;;) {
    std::vector<pollfd> fds = {
        {listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}, {serverPidFd_, POLLIN, 0}, {control_.Fd(), POLLIN, 0}};
    peers_.AppendTo(fds);
    int timeout = peers_.TimeoutMs();
    if (serverPidFd_ < 0) timeout = timeout < 0 ? kServerCheckMs : std::min(timeout, kServerCheckMs);
    signals::TakeResize();  // a size change while asleep concerns no terminal
    signals::SetPolling(true);
    signals::DrainWakePipe();
    if (signals::PendingEnd() == 0) ::poll(fds.data(), fds.size(), timeout);
    signals::SetPolling(false);
    if (const int sig = signals::PendingEnd()) EndBySignal(sig);
    if (ServerGone()) EndWithServer();
    // What tmux tells the connection while nobody asks is read and dropped.
    if (fds[3].revents) control_.Drain();
    // The peers polled first: a connection accepted now was not polled.
    std::optional<Spoken> spoken = peers_.Collect(fds.data() + 4);
    if (fds[0].revents & POLLIN) peers_.Add(AcceptSameUser(listenFd_));
    if (!spoken) continue;
    if (const std::optional<WokenBy> woken = TakeConnection(*spoken, display)) return *woken;
  }
}

// A starting copy's question or a pop-up with its terminal wakes the
// program; anything else is closed unanswered and changes nothing.
std::optional<WokenBy> TmuxResident::TakeConnection(Spoken& s, Io*& display) {
  const std::optional<wire::Message> m = wire::Decode(s.bytes);
  if (m && m->kind == wire::Kind::Multiplex && s.passed < 0 && IsRunningCopyQuestion(m->block)) {
    question_ = m->block;
    clientFd_ = s.fd;
    return WokenBy::CopyAsked;
  }
  if (m && m->kind == wire::Kind::Popup && s.passed >= 0 && ::isatty(s.passed)) {
    StartPopup(s.fd, s.passed, *m, display);
    return WokenBy::HotKey;
  }
  CloseFd(s.passed);
  CloseFd(s.fd);
  return std::nullopt;
}

void TmuxResident::StartPopup(int conn, int terminal, const wire::Message& m, Io*& display) {
  const int clientWidth = m.clientWidth, clientHeight = m.clientHeight;
  winsize ws{};
  int width = 80, height = 25;
  if (::ioctl(terminal, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = ws.ws_col;
    height = ws.ws_row;
  }
  const TextScreen user = CaptureUserScreen(control_, m.pane, clientWidth > 0 ? clientWidth : width,
                                            clientHeight > 0 ? clientHeight : height, width, height);
  popupDisplay_ = OpenTerminalOn(terminal, terminal, KnownTerminalType(m.term, terminal).c_str());
  popupDisplay_->screen = user;
  // The program asks for the mouse once, at start-up, on the display it
  // started on; each pop-up's display is a new one.
  if (asleepDisplay_ != nullptr && MouseAsked(*asleepDisplay_)) popupDisplay_->MouseButtonsAvailable();
  terminalFd_ = terminal;
  clientFd_ = conn;
  display = popupDisplay_.get();
  watch_.listenFd = listenFd_;
  watch_.clientFd = clientFd_;
  watch_.server = server_;
  watch_.client = m.client;
  watch_.peers = std::move(peers_);  // the thread's while it runs
  StartWatch(watch_);
  phase_ = ResidentPhase::Active;
}

// Every copy of the pop-up's terminal is closed before the client hears
// that it is done: only then does tmux close the pop-up.
void TmuxResident::ClosePopup() {
  if (popupDisplay_) popupDisplay_->ReleaseDisplay();
  popupDisplay_.reset();
  CloseFd(terminalFd_);
}

void TmuxResident::FinishActivation(Io*& display) {
  StopWatch(watch_);
  peers_ = std::move(watch_.peers);
  if (popupDisplay_) {
    display = asleepDisplay_;
    ClosePopup();
    Reply(clientFd_, wire::Kind::Done);
  } else {
    Reply(clientFd_, wire::Kind::Answer, AnswerTo(question_));
  }
  CloseFd(clientFd_);
  signals::ArmRestore(-1, {}, nullptr);  // the pop-up's session disarmed it
}

Removal TmuxResident::EndResident() {
  if (phase_ == ResidentPhase::Starting) return Removal::Removed;
  StopWatch(watch_);
  if (popupDisplay_) popupDisplay_->ReleaseDisplay();
  if (!BindingsLeadHere()) return Removal::Refused;
  Uninstall();
  // The display object stays until the program has ended; its terminal
  // does not.
  CloseFd(terminalFd_);
  Reply(clientFd_, wire::Kind::Done);
  CloseFd(clientFd_);
  return Removal::Removed;
}

void TmuxResident::ShowUncaughtError(int number, long address) {
  if (phase_ == ResidentPhase::Active && terminalFd_ >= 0) {
    WaitForAnyKey(terminalFd_, -1);
    return;
  }
  // The message is a format to tmux: "##" is one "#".
  RunTmux(server_, {"display-message", "VELLAMOR !ERROR!  Error## " + std::to_string(number) + "  Address## " +
                                           std::to_string(address)});
}

bool TmuxResident::ServerGone() {
  if (serverPidFd_ >= 0) {
    pollfd p{serverPidFd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  return ::kill(server_.pid, 0) != 0 && errno == ESRCH;
}

// The tmux server has ended, and the binding with it: only the socket is
// left to remove.
void TmuxResident::EndWithServer() {
  StopWatch(watch_);
  saved_.clear();
  Uninstall();
  throw ProgramEnd{0};
}

void TmuxResident::EndBySignal(int sig) {
  signals::CancelGrace();
  StopWatch(watch_);
  Uninstall();
  signals::EndBy(sig);
}

}  // namespace vel::resident
