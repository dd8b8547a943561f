/*
 * Puts questions to tmux through one attached client, as lines down one pipe and answer blocks up
 * another. Run opens the connection if there is none, and Ask writes the commands and gathers
 * their blocks; when either fails, Run closes the connection and gives the same arguments to
 * RunTmux. ReadSome appends to pending_, from which Ask and Drain take whole lines, so a line
 * split over two reads is joined there. A negative out_ means no connection.
 */
#include "platform/resident/resident_control.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/core/child_process.h"
#include "platform/resident/resident_binding.h"

namespace vel::resident {

namespace {

constexpr int kEndWaitMs = 100;

long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// The commands of an argument list with ";" between them.
std::vector<std::vector<std::string>> Commands(const std::vector<std::string>& args) {
  // Starts with one empty command so that back() is valid for the first word: {"a", "b", ";", "c"}
  // gives {"a", "b"} and {"c"}.
  std::vector<std::vector<std::string>> out(1);
  for (const std::string& a : args) {
    if (a == ";") {
      out.emplace_back();
    } else {
      out.back().push_back(a);
    }
  }
  return out;
}

}  // namespace

std::string ControlLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    line += TmuxDoubleQuoted(w);
  }
  return line + "\n";
}

bool TmuxControl::Open(const std::string& target) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of programs started later; one holding a copy of in[1]
  // would keep the client from seeing its input end.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]), ::close(in[1]);
    return false;
  }
  pid_ = SpawnTmux(server_.program,
                   {"tmux", "-u", "-S", server_.socketPath, "-C", "attach-session", "-t", target, "-f",
                    "no-output,ignore-size"},
                   in[0], out[1]);
  ::close(in[0]);
  ::close(out[1]);
  in_ = in[1];
  out_ = out[0];
  // Both ends are stored by now, so Close can release them; it skips the wait for a negative pid_.
  if (pid_ < 0) {
    Close();
    return false;
  }
  ::fcntl(out_, F_SETFL, O_NONBLOCK);
  return true;
}

void TmuxControl::Close() {
  // The end of its input detaches the client, which then ends.
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  in_ = out_ = -1;
  pending_.clear();
  if (pid_ < 0) return;
  WaitForChild(pid_, kEndWaitMs);
  pid_ = -1;
}

bool TmuxControl::ReadSome(int timeoutMs) {
  pollfd p{out_, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  if (r <= 0) return r == 0;
  char buf[16384];
  // Reads until the pipe is empty, which relies on the non-blocking mode set in Open: a blocking
  // read would wait here past timeoutMs. End of file (n == 0) returns false.
  for (;;) {
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n > 0) {
      pending_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

void TmuxControl::Drain() {
  if (out_ < 0) return;
  if (!ReadSome(0)) {
    Close();
    return;
  }
  // Between answers every whole line is a notification.
  const size_t lastEnd = pending_.rfind('\n');
  if (lastEnd != std::string::npos) pending_.erase(0, lastEnd + 1);
}

// Each command's answer is a block: "%begin TIME NUMBER 1", its lines, then
// "%end" or "%error" with the same three numbers. Blocks of other flags
// (the attach's own) and lines outside blocks are dropped.
bool TmuxControl::Ask(const std::vector<std::string>& args, TmuxResult& result) {
  const std::vector<std::vector<std::string>> commands = Commands(args);
  std::string lines;
  for (const auto& c : commands) lines += ControlLine(c);
  // Old whole lines go before the question is written. Drain may close the connection, hence the
  // check of out_ after it.
  Drain();
  if (out_ < 0 || !WriteAll(in_, lines)) return false;
  result = TmuxResult{true, {}};
  size_t answered = 0;
  std::string block;  // the numbers of the open block; empty outside one
  bool ours = false;
  const long until = NowMs() + kAnswerWaitMs;
  for (;;) {
    size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (block.empty()) {
        if (line.compare(0, 7, "%begin ") == 0) {
          block = line.substr(7);
          ours = block.size() >= 2 && block.compare(block.size() - 2, 2, " 1") == 0;
        }
        continue;
      }
      // Only the block's own numbers end it: after "%begin 90 5 1" a line "%end 90 4 1" is still
      // output.
      const bool ended = line == "%end " + block, failed = line == "%error " + block;
      if (!ended && !failed) {
        if (ours) result.output += line + "\n";
        continue;
      }
      block.clear();
      if (!ours) continue;
      // A failed command does not stop the reading: the other blocks are still taken and Ask
      // returns true, so Run does not send the commands again.
      if (failed) result.ran = false;
      if (++answered == commands.size()) return true;
    }
    const long left = until - NowMs();
    if (left <= 0 || !ReadSome(static_cast<int>(left))) return false;
    if (pending_.find('\n') == std::string::npos && NowMs() >= until) return false;
  }
}

TmuxResult TmuxControl::Run(const std::vector<std::string>& args, const std::string& target) {
  if (out_ < 0) Open(target);
  TmuxResult result;
  if (out_ >= 0 && Ask(args, result)) return result;
  Close();
  return RunTmux(server_, args);
}

}  // namespace vel::resident
