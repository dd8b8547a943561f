// A program of the build run as its own process, as a user runs it: its
// arguments, a few variables added to the environment, bytes on its
// standard input; the bytes of its standard output and standard error and
// its exit status come back.
#pragma once
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vel::test {

struct ProcessResult {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out, err;
};

inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::pair<std::string, std::string>>& env = {},
                                const std::string& input = {}) {
  std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading its input ends the write, not the test
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const ::pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0), ::dup2(out[1], 1), ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]), ::close(out[1]), ::close(err[1]);
  ProcessResult r;
  size_t written = 0;
  if (input.empty()) ::close(in[1]), in[1] = -1;
  for (bool outOpen = true, errOpen = true; outOpen || errOpen;) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    if (!outOpen) fds[0].fd = -1;
    if (!errOpen) fds[1].fd = -1;
    if (::poll(fds, 3, -1) < 0) continue;
    char buf[65536];
    const auto drain = [&](int fd, bool& open, std::string& to) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) to.append(buf, static_cast<size_t>(n));
      else open = false;
    };
    if (fds[0].revents) drain(out[0], outOpen, r.out);
    if (fds[1].revents) drain(err[0], errOpen, r.err);
    if (in[1] >= 0 && fds[2].revents) {
      const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n <= 0 || written == input.size()) ::close(in[1]), in[1] = -1;
    }
  }
  if (in[1] >= 0) ::close(in[1]);
  ::close(out[0]), ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace vel::test
