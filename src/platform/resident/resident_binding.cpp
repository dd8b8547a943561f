#include "platform/resident/resident_binding.h"

namespace vel::resident {

namespace {

// The smaller of n and the client's extent, as a format that run-shell
// expands.
std::string ClampedToClient(const char* extent, int n) {
  const std::string v = "#{" + std::string(extent) + "}";
  const std::string limit = std::to_string(n);
  return "#{?#{e|<:" + v + "," + limit + "}," + v + "," + limit + "}";
}

std::string Smaller(const std::string& a, const std::string& b) {
  return "#{?#{e|<:" + a + "," + b + "}," + a + "," + b + "}";
}

// The lines of the status line above the window: "on" is one, "2" to "5"
// are themselves.
const char* const kStatusLinesOnTop =
    "#{?#{==:#{status-position},top},#{?#{==:#{status},off},0,#{?#{==:#{status},on},1,#{status}}},0}";

// Inside double quotes tmux's parser takes a backslash escape and expands
// $NAME; a line end would end the command.
std::string TmuxDoubleQuotedBody(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || c == '"' || c == '$') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string TmuxDoubleQuoted(std::string_view text) { return "\"" + TmuxDoubleQuotedBody(text) + "\""; }

std::string FormatEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '#') out += '#';  // also keeps "#(" from running a command
  }
  return out;
}

std::string PopupBinding(std::string_view clientPath, std::string_view socketPath) {
  // The client's words: the two paths, escaped for every reader, then what
  // run-shell fills in (a pane id, numbers and the client's name, a
  // terminal's path or "client-PID", which need no quoting).
  const std::string paths = "exec " + ShellQuoted(clientPath) + " " + ShellQuoted(socketPath) + " ";
  const std::string command =
      "\"" + FormatEscaped(TmuxDoubleQuotedBody(paths)) + "#{pane_id} #{client_width} #{client_height} #{client_name}\"";
  // "##{popup_pane_left}" reaches display-popup as a format of its own: the
  // pane's corner on the client's screen, past any status line.
  // The pop-up's corner: the pane's, moved up and left as far as it must be
  // to fit the client. tmux takes -y as the line below the pop-up.
  const std::string width = ClampedToClient("client_width", kPopupColumns);
  const std::string height = ClampedToClient("client_height", kPopupRows);
  const std::string paneTop = "#{e|+:#{pane_top}," + std::string(kStatusLinesOnTop) + "}";
  const std::string left = Smaller("#{pane_left}", "#{e|-:#{client_width}," + width + "}");
  const std::string top = Smaller(paneTop, "#{e|-:#{client_height}," + height + "}");
  return "display-popup -E -B -w '" + width + "' -h '" + height + "' -x '" + left + "' -y '#{e|+:" + top + "," +
         height + "}' " + command;
}

}  // namespace vel::resident
