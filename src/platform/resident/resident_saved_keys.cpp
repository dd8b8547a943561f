/*
 * Stores the bindings that hot keys had before, one line each of key, tab and tmux's own text, and
 * replays them into tmux. Writing goes through a temporary file and a rename, so a reader finds
 * the old file or the new one, not half of one. Before putting a binding back, tmux is asked what
 * the key does now, and a key that no longer mentions the socket is left alone.
 */
#include "platform/resident/resident_saved_keys.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace vel::resident {

bool WriteKeysFile(const std::string& path, const SavedBindings& saved) {
  std::string text;
  for (const auto& [key, line] : saved) {
    std::string one = line;
    while (!one.empty() && one.back() == '\n') one.pop_back();
    // A tab in the key or a newline in either would be read back as a different entry, so the
    // whole write is given up.
    if (key.find_first_of("\t\n") != std::string::npos || one.find('\n') != std::string::npos) return false;
    text += key + "\t" + one + "\n";
  }
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

SavedBindings ReadKeysFile(const std::string& path) {
  SavedBindings saved;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    // Only the first tab divides; later ones belong to the binding. Empty text is kept: it means
    // unbind.
    saved.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return saved;
}

std::string SavedBindingOf(const SavedBindings& saved, const std::string& key) {
  for (const auto& [k, line] : saved)
    if (k == key) return line.empty() ? line : line + "\n";
  return {};
}

void PutBackBindings(const TmuxServer& server, const SavedBindings& saved, const std::string& socketName) {
  for (const auto& [key, line] : saved) {
    const TmuxResult now = RunTmux(server, {"list-keys", "-T", "root", key});
    if (!now.ran || now.output.find(socketName) == std::string::npos) continue;
    if (line.empty())
      RunTmux(server, {"unbind-key", "-T", "root", key});
    else
      RunTmux(server, {"source-file", "-"}, line + "\n");
  }
}

}  // namespace vel::resident
