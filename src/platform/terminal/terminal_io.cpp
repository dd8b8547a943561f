#include "platform/terminal/terminal_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "platform/terminal/internal/key_decoder.h"
#include "platform/terminal/internal/normal_screen_colours.h"
#include "platform/core/printable_text.h"
#include "platform/core/run_time_error.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/internal/terminal_painter.h"
#include "platform/terminal/terminal_session.h"

namespace vel {

namespace {

bool NoColourWanted() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// Code page 437 text for the normal screen; line ends and tabs stay what
// they are, every other byte is drawn by its glyph.
std::string NormalScreenText(std::string_view cp437Text, bool utf8) {
  std::string out;
  out.reserve(cp437Text.size());
  for (unsigned char b : cp437Text) {
    if (b == '\n' || b == '\r' || b == '\t')
      out += static_cast<char>(b);
    else if (utf8)
      utf8::Append(out, cp437::ToUnicode(b));
    else
      out += cp437::AsciiFallback(b);
  }
  return out;
}

class TerminalIo final : public Io {
 public:
  TerminalIo(int inFd, int outFd, const char* type)
      : inFd_(inFd), outFd_(outFd), haveType_(type != nullptr), type_(type ? type : "") {
    std::setlocale(LC_CTYPE, "");
    painter_.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    wakeFd_ = signals::Install();
    traits_ = ProbeTerminal(TypeOrNull(), outFd_);
    monochrome_ = NoColourWanted() || traits_.colours < 8;
  }
  ~TerminalIo() override { ReleaseDisplay(); }

  bool MouseWanted() const { return mouseWanted_; }
  int MouseButtonsAvailable() override {
    mouseWanted_ = true;
    if (Showing()) return EnableMouse(session_) ? 3 : 0;
    return traits_.mouseReports ? 3 : 0;
  }
  bool IsMonochrome() override { return monochrome_; }
  void PlayTone(int, double) override {}  // a terminal has no speaker
  void Bell() override {
    if (Showing())
      RingBell(session_);
    else
      WriteRaw(outFd_, "\a");
  }
  void WriteNormal(std::string_view cp437Text) override {
    // A return to column 1 means something on a terminal only; a file or a
    // pipe gets the lines alone.
    if (!cp437Text.empty() && cp437Text[0] == '\r' && !isatty(outFd_)) cp437Text.remove_prefix(1);
    const std::string text = NormalScreenText(cp437Text, painter_.utf8);
    if (Showing())
      heldNormal_ += text;  // shown once the display is given back
    else
      WriteRaw(outFd_, text);
  }
  void WriteNormalRows(const std::vector<NormalRow>& rows) override {
    if (!isatty(outFd_)) return WriteNormal(PlainNormalText(rows));  // a file gets no colours
    const std::string text = ColouredNormalText(rows, NormalDepth(), painter_.utf8);
    if (Showing())
      heldNormal_ += text;
    else
      WriteRaw(outFd_, text);
  }
  // Standard error, or the pop-up's terminal, the only one its user sees.
  void WriteErrorLine(std::string_view text) override {
    const std::string line = std::string(text) + "\n";
    if (Showing())
      heldErrors_ += line;
    else
      WriteRaw(outFd_ == STDOUT_FILENO ? STDERR_FILENO : outFd_, line);
  }
  void ReleaseDisplay() override {
    if (started_) EndSession(session_);
    released_ = true;
    if (!heldNormal_.empty()) WriteRaw(outFd_, heldNormal_);
    heldNormal_.clear();
    if (!heldErrors_.empty()) WriteRaw(outFd_ == STDOUT_FILENO ? STDERR_FILENO : outFd_, heldErrors_);
    heldErrors_.clear();
  }

 protected:
  void Pump(int64_t waitMs, WaitKind kind) override;
  void Show(const TextScreen& s) override;
  // Curses starts (the alternate screen) without a frame: the first frame
  // is the screen as it stands when the program first waits on it.
  void GetReadyForInput() override {
    TakeSignals();
    if (started_ || released_) return;
    StartDisplay();
    // A window too small says so at once: there only Esc counts, typed
    // ahead or not.
    int rows, columns;
    ReadSize(rows, columns);
    if (rows < TextScreen::kRows || columns < TextScreen::kCols) CheckSize(true);
  }
  int64_t Clock() override {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }

 private:
  const char* TypeOrNull() const { return haveType_ ? type_.c_str() : nullptr; }
  ColourDepth NormalDepth() const {
    const int colours = started_ ? (session_.colour ? session_.colours : 0) : traits_.colours;
    if (monochrome_ || colours < 8) return ColourDepth::None;
    return colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  }
  bool Showing() const { return started_ && !released_ && !gone_; }
  void StartDisplay();
  void TakeSignals();
  void ReadSize(int& rows, int& columns) const;
  void CheckSize(bool force);
  bool ReadInput();
  bool DeliverEvents();
  void Sleep(int64_t ms, bool onTerminal);
  [[noreturn]] void Gone();

  int inFd_, outFd_, wakeFd_ = -1;
  bool haveType_;
  std::string type_;
  TerminalTraits traits_;
  bool monochrome_ = false;
  TerminalSession session_;
  Painter painter_;
  KeyDecoder decoder_;
  bool started_ = false, released_ = false, gone_ = false, mouseWanted_ = false;
  int rows_ = 0, columns_ = 0;
  std::string heldNormal_, heldErrors_;
  std::vector<InputEvent> events_;
};

void TerminalIo::StartDisplay() {
  started_ = true;
  // A type without cursor addressing (dumb, a printing terminal) would draw
  // every window as one broken line: refused as an unknown type is.
  if (!traits_.addressable || !StartSession(session_, TypeOrNull(), inFd_, outFd_, !monochrome_)) {
    released_ = true;
    const char* term = haveType_ ? type_.c_str() : std::getenv("TERM");
    WriteRaw(2, "vellamor: cannot use the terminal of type \"" + PrintableText(term ? term : "") +
                    "\"; set TERM to the type of this terminal\n");
    throw ProgramEnd{1};
  }
  InitKeyDecoder(decoder_, session_);
  if (mouseWanted_) EnableMouse(session_);
}

void TerminalIo::TakeSignals() {
  if (const int sig = signals::PendingEnd()) {
    signals::CancelGrace();
    ReleaseDisplay();
    signals::EndBy(sig);
  }
  if (signals::TakeStop()) {
    signals::CancelGrace();
    if (Showing()) SuspendSession(session_);
    signals::StopHere();
  }
  // Continued, whether after the stop above or one from outside: the
  // terminal is taken again and the whole screen drawn anew.
  if (signals::TakeContinued() && Showing()) {
    ResumeSession(session_);
    painter_.shapeShown = painter_.visibleShown = -1;
    CheckSize(true);
  }
}

// The size the terminal reports; a descriptor that is not a terminal (a
// test's pipe) counts as exactly large enough.
void TerminalIo::ReadSize(int& rows, int& columns) const {
  if (TerminalWindowSize(outFd_, rows, columns)) return;
  rows = TextScreen::kRows;
  columns = TextScreen::kCols;
}

void TerminalIo::CheckSize(bool force) {
  int rows, columns;
  ReadSize(rows, columns);
  if (!force && rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  Repaint(session_, painter_, rows, columns);
}

void TerminalIo::Show(const TextScreen& s) {
  TakeSignals();
  if (released_ || gone_) return;
  if (!started_) StartDisplay();
  if (rows_ == 0) {  // the first frame: the size is read with it
    painter_.latest = s;
    painter_.haveLatest = true;
    CheckSize(true);
    return;
  }
  Paint(session_, painter_, s);
}

void TerminalIo::Gone() {
  gone_ = true;
  throw TerminalGone{};
}

// What the terminal sent, decoded and handed on; true when anything was.
bool TerminalIo::ReadInput() {
  if (signals::TakeResize()) CheckSize(false);
  pollfd p{inFd_, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  int waiting = 0;
  if (ioctl(inFd_, FIONREAD, &waiting) != 0) waiting = 0;
  // Readable with nothing to read: end of input, a hang-up or an error.
  if (waiting == 0) Gone();
  events_.clear();
  DecodeAvailable(decoder_, events_);
  return DeliverEvents();
}

bool TerminalIo::DeliverEvents() {
  bool any = false;
  for (const InputEvent& e : events_) {
    if (e.kind == InputEvent::ResizeIn) {
      CheckSize(true);
      continue;
    }
    // Under the size message only Esc counts: a pop-up cannot be made larger.
    if (painter_.tooSmall && !(e.kind == InputEvent::KeyIn && e.key.Is(keys::kEsc))) continue;
    if (e.kind == InputEvent::KeyIn)
      DeliverKey(e.key);
    else
      DeliverPress(e.button, e.row, e.column);
    any = true;
  }
  return any;
}

// Sleeps until input, a signal or the end of the time (ms < 0: no end).
void TerminalIo::Sleep(int64_t ms, bool onTerminal) {
  if (!Showing()) signals::TakeResize();  // the size is read when the display starts
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {inFd_, POLLIN, 0}};
  const int timeout = static_cast<int>(std::min<int64_t>(ms, INT_MAX));
  signals::SetPolling(true);
  signals::DrainWakePipe();  // a signal from here on wakes the poll
  if (signals::PendingEnd() == 0 && !signals::ResizePending() && !signals::StopOrContinuePending())
    poll(fds, onTerminal ? 2 : 1, timeout);
  signals::SetPolling(false);
}

void TerminalIo::Pump(int64_t waitMs, WaitKind kind) {
  TakeSignals();
  const bool noLimit = waitMs < 0;  // kUntilInput
  if (!Showing()) {
    // On a dead terminal no wait for input may come back empty, or a loop
    // that waits would only wait again.
    if (gone_ && waitMs != 0 && kind != WaitKind::Pause) throw TerminalGone{};
    if (waitMs != 0) Sleep(waitMs, false);
    TakeSignals();
    return;
  }
  const int64_t deadline = noLimit ? 0 : Clock() + waitMs;
  for (;;) {
    const bool any = ReadInput();
    if (any && kind != WaitKind::Pause) return;
    int64_t left = -1;  // poll()'s own "no time limit"
    if (!noLimit) {
      left = deadline - Clock();
      if (left <= 0) return;
    }
    Sleep(left, true);
    TakeSignals();
  }
}

}  // namespace

std::unique_ptr<Io> OpenTerminal() { return OpenTerminalOn(STDIN_FILENO, STDOUT_FILENO, nullptr); }

std::unique_ptr<Io> OpenTerminalOn(int inFd, int outFd, const char* termType) {
  return std::make_unique<TerminalIo>(inFd, outFd, termType);
}

bool MouseAsked(const Io& display) {
  const auto* terminal = dynamic_cast<const TerminalIo*>(&display);
  return terminal != nullptr && terminal->MouseWanted();
}

}  // namespace vel
