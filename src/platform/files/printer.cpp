#include "platform/files/printer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/core/child_process.h"
#include "platform/files/file_faults.h"
#include "platform/core/run_time_error.h"

extern char** environ;

namespace vel {

namespace {

// How long a printer may take to accept output before it counts as not
// answering (the BIOS printer time-out).
constexpr int kPrinterTimeoutMs = 10000;
// How long lpstat may take to answer, and lp to take a job.
constexpr int kLpstatTimeoutMs = 5000;
constexpr size_t kMaxLpstatOutput = 65536;

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The printer error for a failure of the system.
int PrinterErrorOf(int err) {
  switch (err) {
    case ENOSPC: return kErrOutOfPaper;  // the parallel port driver's "out of paper"
    case ETIMEDOUT: case EAGAIN: case ENXIO: case ENODEV: case ENOENT: case EBUSY: case EACCES:
    case EPERM: case EROFS:
      return kErrDeviceTimeout;  // nothing there that takes output
    default: return kErrDeviceIo;
  }
}

// write() with SIGPIPE held back, so a reader that went away shows as EPIPE
// instead of ending the program. Returns what write() returns.
ssize_t WriteHoldingSigpipe(int fd, const char* data, size_t n) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  sigset_t pendingBefore;
  sigpending(&pendingBefore);
  const ssize_t got = ::write(fd, data, n);
  const int err = errno;
  if (got < 0 && err == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
    const timespec zero{};
    sigtimedwait(&pipeSet, nullptr, &zero);  // drop the SIGPIPE this write raised
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return got;
}

// Writes all bytes to a non-blocking descriptor, waiting for it to take each
// part up to the printer time-out. 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  size_t partial = 0;
  if (int err = TakeFileFault(FileOp::Write, &partial)) {
    if (partial > 0 && bytes.size() > 1) (void)WriteHoldingSigpipe(fd, bytes.data(), std::min(partial, bytes.size() - 1));
    return err;
  }
  size_t done = 0;
  int64_t deadline = MonotonicMs() + kPrinterTimeoutMs;
  while (done < bytes.size()) {
    const ssize_t got = WriteHoldingSigpipe(fd, bytes.data() + done, bytes.size() - done);
    if (got > 0) {
      done += size_t(got);
      deadline = MonotonicMs() + kPrinterTimeoutMs;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno != EAGAIN) return errno;
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return ETIMEDOUT;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, int(left)) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

// The environment for lp and lpstat: ours, with messages in the C locale so
// that lpstat's answer can be read.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) entries.emplace_back(*e);
  entries.emplace_back("LC_ALL=C");
  return entries;
}

// A spooler command found on PATH, with the given standard input and output
// (standard error goes nowhere, so nothing of it reaches the screen).
ChildProgram SpoolerCommand(std::vector<std::string> words, const std::vector<std::string>& env, int in = -1) {
  ChildProgram p;
  p.words = std::move(words);
  p.environment = &env;
  p.input = in;
  return p;
}

// Runs lpstat with the given arguments; its output when it ended with
// status 0, else nothing.
bool RunLpstat(std::vector<std::string> args, std::string& out) {
  args.insert(args.begin(), "lpstat");
  const std::vector<std::string> env = ChildEnvironment();
  ChildRun run = RunChild(SpoolerCommand(std::move(args), env), {}, kLpstatTimeoutMs, kMaxLpstatOutput);
  out = std::move(run.output);
  return run.started && run.status == 0;
}

// The spooler's default destination, or empty when it has none.
std::string DefaultDestination() {
  std::string out;
  if (!RunLpstat({"-d"}, out)) return {};
  const size_t colon = out.find(": ");
  if (out.rfind("system default destination", 0) != 0 || colon == std::string::npos) return {};
  std::string name = out.substr(colon + 2);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' ')) name.pop_back();
  return name;
}

// Whether the destination exists and accepts jobs ("NAME accepting requests").
bool Accepting(const std::string& name) {
  std::string out;
  if (!RunLpstat({"-a", name}, out)) return false;
  const std::string expected = name + " accepting";
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\n', at);
    if (out.compare(at, expected.size(), expected) == 0) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace

PrinterTarget PrinterTargetOf(int port, const char* setting) {
  PrinterTarget t;
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.rfind("lp:", 0) == 0) {
    t.spooler = true;
    t.destination = std::string(value.substr(3));
  } else if (!value.empty()) {
    t.devicePath = std::string(value);
  } else {
    t.devicePath = port == 2 ? "/dev/lp1" : "/dev/lp0";
  }
  return t;
}

PrinterTarget PrinterTargetOf(int port) {
  return PrinterTargetOf(port, std::getenv(port == 2 ? "VELLAMOR_LPT2" : "VELLAMOR_LPT1"));
}

std::unique_ptr<ReportOutput> OpenPrinterOutput(int port) {
  PrinterTarget t = PrinterTargetOf(port);
  if (t.spooler) return std::make_unique<SpoolerJob>(t.destination);
  return std::make_unique<PrinterDevice>(t.devicePath);
}

bool IsSafeDestinationName(std::string_view name) {
  if (name.empty() || name.front() == '-') return false;
  for (unsigned char c : name)
    if (c <= ' ' || c >= 127 || c == '/' || c == '#') return false;
  return true;
}

// --- PrinterDevice --------------------------------------------------------

void PrinterDevice::Write(std::string_view bytes) {
  if (fd_ < 0) {
    if (int err = TakeFileFault(FileOp::Open))
      RaiseError(PrinterErrorOf(err), "printer " + path_ + ": " + std::strerror(err));
    // Non-blocking: a FIFO without reader or a port without printer fails at
    // once instead of hanging the program.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND);
    if (fd_ < 0) RaiseError(PrinterErrorOf(errno), "printer " + path_ + ": " + std::strerror(errno));
  }
  const int err = WriteAll(fd_, bytes);
  if (err != 0) {
    Close();  // the next write opens the device anew
    RaiseError(PrinterErrorOf(err), "printer " + path_ + ": " + std::strerror(err));
  }
}

void PrinterDevice::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// --- SpoolerJob -----------------------------------------------------------

namespace {
// lp processes a job left while they ran (the program went on without
// waiting): reaped when they end, never killed.
std::vector<pid_t>& LeftRunning() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapLeftRunning() {
  auto& pids = LeftRunning();
  pids.erase(std::remove_if(pids.begin(), pids.end(),
                            [](pid_t pid) {
                              int status = 0;
                              const pid_t r = ::waitpid(pid, &status, WNOHANG);
                              return r == pid || (r < 0 && errno == ECHILD);
                            }),
             pids.end());
}
}  // namespace

SpoolerJob::~SpoolerJob() {
  EndInput();
  if (child_ > 0) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == 0) LeftRunning().push_back(child_);
  }
}

void SpoolerJob::Write(std::string_view bytes) {
  if (name_.empty()) {
    const std::string name = destination_.empty() ? DefaultDestination() : destination_;
    if (!IsSafeDestinationName(name) || !Accepting(name))
      RaiseError(kErrDeviceTimeout, "print spooler: destination \"" + name + "\" does not accept jobs");
    name_ = name;
  }
  report_.append(bytes);
}

void SpoolerJob::EndInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void SpoolerJob::Finish() {
  if (name_.empty()) return;  // nothing was written: no job
  ReapLeftRunning();
  EndInput();
  if (child_ > 0) {  // an earlier hand-over still running: left to finish
    LeftRunning().push_back(child_);
    child_ = -1;
  }
  state_ = HandOver::Refused;
  sent_ = 0;
  inputFailed_ = false;
  if (!Accepting(name_)) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const std::vector<std::string> env = ChildEnvironment();
  const pid_t pid = StartChild(SpoolerCommand({"lp", "-d", name_}, env, fds[0]));
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return;
  }
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  input_ = fds[1];
  child_ = pid;
  state_ = HandOver::Pending;
}

HandOver SpoolerJob::PollHandOver() {
  if (state_ != HandOver::Pending) return state_;
  while (input_ >= 0 && sent_ < report_.size()) {
    size_t partial = 0;
    ssize_t got = -1;
    if (int err = TakeFileFault(FileOp::Write, &partial)) {
      errno = err;
    } else {
      got = WriteHoldingSigpipe(input_, report_.data() + sent_, report_.size() - sent_);
    }
    if (got > 0) {
      sent_ += size_t(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;  // lp has not read yet: next poll
    inputFailed_ = true;                    // lp went away without the whole job
    EndInput();
  }
  if (input_ >= 0 && sent_ >= report_.size()) EndInput();  // the job handed over
  int status = 0;
  const pid_t r = ::waitpid(child_, &status, WNOHANG);
  if (r == 0) return state_;  // lp still at work
  child_ = -1;
  EndInput();
  const bool took = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !inputFailed_ && sent_ == report_.size();
  state_ = took ? HandOver::Done : HandOver::Refused;
  return state_;
}

}  // namespace vel
