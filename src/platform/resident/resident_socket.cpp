/*
 * Makes, joins and uses the resident copy's Unix socket. The directory must exist before ListenAt
 * binds in it; the listening side then takes peers with AcceptSameUser, the other side comes in
 * through ConnectTo, and both talk with SendMessage and ReceiveMessage. Sequenced packets keep
 * message boundaries, so one send matches one receive and no length travels with the bytes. A
 * descriptor returned or received belongs to the caller.
 */
#include "platform/resident/resident_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vel::resident {

namespace {

constexpr size_t kMaxMessage = 256;
constexpr int kMaxPassedFds = 4;  // room for more than one, so extras are seen and closed
constexpr size_t kMaxStemName = 40;

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The closing zero must fit too, hence >=: where sun_path has 108 bytes, the longest path is
  // 107.
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0); }

bool SafeNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// The descriptors a message carried: the first kept (or closed when not
// wanted), the rest closed.
int TakePassedFds(msghdr& msg, int* passedFd) {
  int kept = -1;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    // cmsg_len counts the header as well; what exceeds CMSG_LEN(0) is descriptors, so 8 more bytes
    // with 4-byte ints mean two.
    const size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < n; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
      if (kept < 0 && passedFd != nullptr)
        kept = fd;
      else
        ::close(fd);
    }
  }
  return kept;
}

}  // namespace

std::string PrivateDirectory(std::string_view xdgRuntimeDir, unsigned uid) {
  if (!xdgRuntimeDir.empty() && xdgRuntimeDir[0] == '/') {
    std::string dir(xdgRuntimeDir);
    // "/run/user/1000" and "/run/user/1000/" both give "/run/user/1000/vellamor"; a relative path
    // is passed over for the one in /tmp.
    if (dir.back() != '/') dir += '/';
    return dir + "vellamor";
  }
  return "/tmp/vellamor-" + std::to_string(uid);
}

bool MakePrivateDirectoryFor(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // EEXIST says only that the name is taken, perhaps by a file, a link or another user's
  // directory. lstat looks at a link itself, where stat would follow it.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  // 0755 & 077 leaves 055, so the mode is repaired; 0700 leaves 0 and is kept.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

std::string SocketStem(std::string_view tmuxSocketPath, int tmuxPid) {
  const size_t slash = tmuxSocketPath.rfind('/');
  std::string_view name = slash == std::string_view::npos ? tmuxSocketPath : tmuxSocketPath.substr(slash + 1);
  name = name.substr(0, kMaxStemName);
  std::string stem;
  for (char c : name) stem += SafeNameCharacter(c) ? c : '_';
  // With pid 42, "my sock" gives "my_sock-42", an empty name "tmux-42" and ".x" "tmux.x-42", so
  // the stem never starts with a dot.
  if (stem.empty() || stem[0] == '.') stem.insert(0, "tmux");
  return stem + "-" + std::to_string(tmuxPid);
}

int ListenAt(const std::string& path) {
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return -1;
  const int fd = NewSocket();
  if (fd < 0) return -1;
  // Only this user may connect, whatever the directory allows.
  const mode_t oldMask = ::umask(0177);
  // bind creates the file with the mode the umask leaves: 0777 without 0177 is 0600. The umask is
  // the whole process's, so it is put back before the result is looked at.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(fd, 8) != 0 || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    // Only a file that this bind made is removed; after a failed bind the path may be another
    // copy's socket. errno is saved above because close and unlink can change it.
    if (bound) ::unlink(path.c_str());
    errno = err;
    return -1;
  }
  return fd;
}

int ConnectTo(const std::string& path) {
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return -1;
  const int fd = NewSocket();
  if (fd < 0) return -1;
  int r;
  do r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel supplies these credentials, not the peer's messages, so they can be checked before
  // anything is read.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  return cred.uid == ::geteuid();
}

int AcceptSameUser(int listenFd) {
  const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return -1;
  if (!PeerIsSameUser(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendMessage(int fd, std::string_view bytes, int passFd) {
  iovec iov{const_cast<char*>(bytes.data()), bytes.size()};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  // Aligned as a cmsghdr because the header is written straight into this buffer.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (passFd >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &passFd, sizeof passFd);
  }
  ssize_t n;
  // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE, which by default ends the
  // process.
  do n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(bytes.size());
}

Received ReceiveMessage(int fd, std::string& bytes, int* passedFd, int timeoutMs) {
  if (passedFd != nullptr) *passedFd = -1;
  pollfd p{fd, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  if (r == 0) return Received::TimedOut;
  if (r < 0) return Received::Closed;
  char buf[kMaxMessage];
  iovec iov{buf, sizeof buf};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(kMaxPassedFds * sizeof(int))];
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t n;
  // The poll above did the waiting, so MSG_DONTWAIT keeps recvmsg from blocking if nothing is
  // there after all. MSG_CMSG_CLOEXEC sets close-on-exec as the descriptors arrive, leaving no gap
  // for an exec in another thread.
  do n = ::recvmsg(fd, &msg, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
  while (n < 0 && errno == EINTR);
  const int kept = TakePassedFds(msg, passedFd);
  if (passedFd != nullptr) *passedFd = kept;
  if (n <= 0) {
    if (passedFd != nullptr) CloseFd(*passedFd);
    return Received::Closed;
  }
  // A message longer than any the program sends is no message of ours.
  bytes.assign(buf, (msg.msg_flags & MSG_TRUNC) ? 0 : static_cast<size_t>(n));
  // After MSG_TRUNC the caller gets Message with empty bytes, and still owns a descriptor left in
  // *passedFd.
  return Received::Message;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace vel::resident
