// The tmux command the hot key is bound to. tmux 3.3a does not expand
// formats in a pop-up's own command, so the binding is a `run-shell -C` that
// expands them first and then runs display-popup: 80 x 25 (clamped to the
// client) over the active pane's top-left corner, moved up and left as far
// as it must be to fit the client, running the pop-up client with the
// socket, the pane and the client's size.
//
// The command passes three readers before the client runs: tmux's format
// expansion, tmux's command parser and the shell. Paths are quoted for all
// three, so that no character of a directory name can change what runs.
#pragma once
#include <string>
#include <string_view>

namespace vel::resident {

inline constexpr int kPopupColumns = 80, kPopupRows = 25;

// The argument of `bind-key -n KEY run-shell -C ...`.
std::string PopupBinding(std::string_view clientPath, std::string_view socketPath);

// The three layers, innermost first; each exposed for its test.
std::string ShellQuoted(std::string_view text);        // '...' for /bin/sh
std::string TmuxDoubleQuoted(std::string_view text);   // "..." for tmux's parser
std::string FormatEscaped(std::string_view text);      // "#" as "##"

}  // namespace vel::resident
