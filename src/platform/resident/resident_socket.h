// The resident copy's socket: a Unix sequenced-packet socket in a directory
// only its user can enter, named for the tmux server it belongs to. Every
// connection's peer is checked (SO_PEERCRED) before a byte of it is read:
// nothing from another user is ever taken, least of all a terminal.
#pragma once
#include <string>
#include <string_view>

namespace vel::resident {

// The private directory: $XDG_RUNTIME_DIR/vellamor, else /tmp/vellamor-UID.
std::string PrivateDirectory(std::string_view xdgRuntimeDir, unsigned uid);
// Creates the directory with mode 0700 when missing; true when it is a real
// directory (not a link) of this user that nobody else may enter, putting
// its mode right when it is ours but open to others.
bool MakePrivateDirectoryFor(const std::string& dir);

// The name of the socket for a tmux server: its socket's file name (reduced
// to safe characters) and its pid, "default-1234".
std::string SocketStem(std::string_view tmuxSocketPath, int tmuxPid);

// A listening socket at path (mode 0600); -1 with errno on failure. A file
// already there is not touched.
int ListenAt(const std::string& path);
// A connection to path; -1 with errno when nobody listens there
// (ECONNREFUSED: a socket left by a copy that is gone; ENOENT: none).
int ConnectTo(const std::string& path);
// Whether the program at the other end runs as this process's user.
bool PeerIsSameUser(int fd);
// The next connection of a peer of the same user; -1 when there is none
// pending or the peer was refused (closed without reading).
int AcceptSameUser(int listenFd);

// One message, with a descriptor passed along when passFd >= 0.
bool SendMessage(int fd, std::string_view bytes, int passFd = -1);

enum class Received { Message, Closed, TimedOut };
// One message within timeoutMs (< 0: no limit). A descriptor passed with it
// lands in *passedFd (close-on-exec), else -1; one passed when passedFd is
// null is closed at once.
Received ReceiveMessage(int fd, std::string& bytes, int* passedFd, int timeoutMs);

// Closes fd when it is open and sets it to -1.
void CloseFd(int& fd);

}  // namespace vel::resident
