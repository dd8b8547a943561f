// Whether there is a resident-service layer: inside tmux 3.2 or later, with
// the pop-up client beside the program or in its helpers' folder.
#include <unistd.h>

#include "platform/resident/popup_client_path.h"
#include "platform/resident/resident.h"
#include "platform/resident/internal/resident_layer.h"
#include "platform/resident/resident_socket.h"
#include "platform/resident/resident_tmux.h"

namespace vel {

namespace {

std::string ServerVersion(const resident::TmuxServer& server) {
  std::string v = resident::RunTmux(server, {"display-message", "-p", "#{version}"}).output;
  while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
  return v;
}

}  // namespace

std::unique_ptr<ResidentLayer> OpenResidentLayer(const Environment& env) {
  const std::optional<resident::TmuxServer> server = resident::TmuxServerOf(env.Value("TMUX"));
  if (!server || env.executablePath.empty()) return nullptr;
  resident::LayerPaths paths;
  paths.client = FindPopupClient(env.executablePath);
  if (paths.client.empty()) {
    // Inside tmux the user expects the pop-up: say why there is none.
    const std::vector<std::string> looked = PopupClientCandidates(env.executablePath);
    WriteDiagnostic("vellamor: the pop-up client is not installed (looked for " + looked[0] + " and " +
                    looked[1] + "): running without the resident pop-up");
    return nullptr;
  }
  if (!resident::VersionAtLeast(ServerVersion(*server), 3, 2)) return nullptr;
  paths.directory = resident::PrivateDirectory(env.Value("XDG_RUNTIME_DIR"), ::geteuid());
  const std::string stem = resident::SocketStem(server->socketPath, server->pid);
  paths.socket = paths.directory + "/" + stem + ".sock";
  paths.lock = paths.directory + "/" + stem + ".lock";
  paths.keys = paths.directory + "/" + stem + ".keys";
  return std::make_unique<resident::TmuxResident>(*server, paths);
}

}  // namespace vel
