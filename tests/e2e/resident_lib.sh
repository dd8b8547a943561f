# Functions for the end-to-end tests of the resident mode, on top of lib.sh.
#
# tmux hands keys sent to a pane straight to the pane (past key bindings),
# and shows pop-ups only to clients, so a real client is driven: an outer
# tmux server whose pane attaches to the inner one (lib.sh's server, where
# the program goes resident). Keys go to the outer server; what the user
# sees, pop-ups included, is read from it.
#
#   source "$(dirname "$0")/resident_lib.sh" "$1"
#   start_resident_shell     # the inner pane's shell (TMUX kept), the outer client
#   start_resident           # a first start, gone resident; sets DAEMON_PID
#   press M-t                # keys as the user types them
#   wait_seen 'text'         # until the user's view shows it
#
# The cleanup also ends the outer server and waits for every daemon this test
# started (they end with their tmux server); the sockets go with the
# temporary directory.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

R_OUTER="${E2E_SERVER}_outer"
# The runtime directory of this test; R_RUN_NAME may give it a name to try.
R_RUN="$E2E_TMP/${R_RUN_NAME:-run}"
R_CLIENT="$(dirname "$E2E_PROGRAM")/vellamor-popup"
mkdir -m 700 "$R_RUN"
[ -x "$R_CLIENT" ] || fail "no pop-up client beside the program: $R_CLIENT"

outer() { tmux -L "$R_OUTER" "$@"; }
# The shell of a pane: lib.sh's clean one, but with TMUX and the runtime
# directory of this test. One string, so that the shell tmux runs it with
# fills in TMUX.
R_SHELL="exec env -i HOME=$(printf %q "$E2E_TMP") PATH=$(printf %q "$PATH") LANG=C.UTF-8 \
TERM=$(printf %q "$E2E_TERM") TMUX=\"\$TMUX\" XDG_RUNTIME_DIR=$(printf %q "$R_RUN") \
VELLAMOR_HOME=$(printf %q "$VELLAMOR_HOME") HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"

# The daemons of this test: vellamor processes whose environment names this
# test's runtime directory.
resident_pids() {
  local d comm
  for d in /proc/[0-9]*; do
    read -r comm 2>/dev/null <"$d/comm" || continue
    [ "$comm" = vellamor ] || continue
    { tr '\0' '\n' <"$d/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$R_RUN" && echo "${d#/proc/}"
  done
  return 0
}

# A tmux server's socket file, which kill-server leaves behind.
tmux_socket_of() { echo "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$1"; }

# end_tmux NAME: ends that server and removes its socket file.
end_tmux() {
  tmux -L "$1" kill-server 2>/dev/null || true
  rm -f "$(tmux_socket_of "$1")"
}

resident_cleanup() {
  local pids p tries
  pids=$(resident_pids)
  end_tmux "$R_OUTER"
  end_tmux "$E2E_SERVER"
  for p in $pids; do
    for ((tries = 0; tries < 200; tries++)); do
      kill -0 "$p" 2>/dev/null || break
      sleep 0.02
    done
    kill -0 "$p" 2>/dev/null && { echo "a daemon outlived its tmux server: $p" >&2; kill -KILL "$p"; }
  done
  e2e_cleanup
}
trap resident_cleanup EXIT

# What the user sees through the outer client, pop-ups included.
seen() { outer capture-pane -p -t outer; }
seen_with_colours() { outer capture-pane -p -e -t outer; }
wait_seen() {
  local text=$1  # wait_until evaluates the condition, where $1 is its own
  wait_until 'capture_shows seen "$text"' "the user never saw: $text"
}
wait_unseen() {
  local text=$1  # wait_until evaluates the condition, where $1 is its own
  wait_until 'capture_lacks seen "$text"' "the user still sees: $text"
}
press() { outer send-keys -t outer "$@"; }

# user_clients [FORMAT]: the inner server's clients (by default their
# names), the copy's own control-mode client left out.
user_clients() {
  local format='#{client_name}'
  [ $# -eq 0 ] || format=$1
  tm list-clients -F "#{?client_control_mode,,$format}" | grep . || true
}
# The client the user types into.
user_client() { user_clients | head -1; }

# click left|right ROW COLUMN [PRESSES]: a button pressed and let go at a
# cell of the client's screen, as the user's terminal reports it (X10 under
# tmux-256color, SGR under xterm-256color). More presses go in one write, as
# a quick double click arrives.
click() {
  local button row=$2 column=$3 n=${4:-1} bytes="" i b c r up
  case $1 in
    left) button=0 ;;
    right) button=2 ;;
    *) fail "click: no button $1" ;;
  esac
  for ((i = 0; i < n; i++)); do
    if [ "$E2E_TERM" = "xterm-256color" ]; then
      bytes+=$'\e'"[<$button;$column;${row}M"$'\e'"[<$button;$column;${row}m"
    else
      printf -v b "\\x$(printf %x $((32 + button)))"
      printf -v up "\\x$(printf %x $((32 + 3)))"
      printf -v c "\\x$(printf %x $((32 + column)))"
      printf -v r "\\x$(printf %x $((32 + row)))"
      bytes+=$'\e'"[M$b$c$r"$'\e'"[M$up$c$r"
    fi
  done
  outer send-keys -t outer -l "$bytes"
}

# start_resident_shell [columns rows]: lib.sh's shell, but with TMUX and a
# runtime directory of this test, and an outer client of the same size.
# R_INNER_CONF, when set, holds more lines for the inner server (the one the
# pop-up opens in), such as "set -g mouse on".
start_resident_shell() {
  local columns=${1:-80} rows=${2:-25}
  cat >"$E2E_TMP/tmux.conf" <<EOF
set -g status off
set -g escape-time 0
set -g default-terminal "$E2E_TERM"
set -g remain-on-exit off
EOF
  { cat "$E2E_TMP/tmux.conf"; printf '%s\n' "${R_INNER_CONF:-}"; } >"$E2E_TMP/inner.conf"
  tm -f "$E2E_TMP/inner.conf" new-session -d -s "$E2E_PANE" -x "$columns" -y "$rows" "$R_SHELL"
  wait_for '$'
  outer -f "$E2E_TMP/tmux.conf" new-session -d -s outer -x "$columns" -y "$rows" \
    "TMUX= exec tmux -L '$E2E_SERVER' attach -t '$E2E_PANE'"
  wait_until '[ -n "$(tm list-clients)" ]' "the outer client never attached"
  wait_seen '$'
}

# The socket of the resident copy (it is named for the inner server).
resident_socket() { ls "$R_RUN"/vellamor/*.sock 2>/dev/null | head -1; }

# start_resident [OPTIONS]: a first start; the title box's "Installed." line,
# then the prompt back with status 0, a line on the shell's screen that says
# so, and one daemon, whose pid is DAEMON_PID.
start_resident() {
  run_program "$@"
  if title_box_or "Vellamor is installed."; then
    capture_shows screen_text "Installed.        Press <ALT>+T to activate." ||
      fail "the title box does not say the copy is installed"
    send_keys Space
  fi
  wait_for_exit
  expect_eq "$PROGRAM_STATUS" 0 "the status of the start that went resident"
  screen_text | grep -qxF "Vellamor is installed.  Press <ALT>+T to activate it." ||
    fail "no line on the shell's screen says the copy is resident"
  wait_until '[ -n "$(resident_pids)" ]' "no resident copy is running"
  DAEMON_PID=$(resident_pids)
  [ -S "$(resident_socket)" ] || fail "no socket in $R_RUN/vellamor"
}

# The hot key's binding for a key, as tmux lists it ("" when unbound).
binding_of() { tm list-keys -T root "$1" 2>/dev/null || true; }

# The ticks of CPU the daemon has used (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# expect_idle PID WHAT: the process uses at most one tick of CPU in half a
# second. A copy that has just ended an activation may still be putting
# things away, so several half seconds are tried; one that spins uses the
# CPU in all of them.
expect_idle() {
  local ticks tries
  for ((tries = 0; tries < 10; tries++)); do
    ticks=$(cpu_ticks "$1")
    sleep 0.5
    (($(cpu_ticks "$1") - ticks <= 1)) && return 0
  done
  fail "$2: the copy uses the CPU"
}

# Asks the resident copy with a multiplex request; prints the client's answer.
ask() { "$R_CLIENT" --ask "$(resident_socket)" "$1" "$2" || true; }

pad() { printf "%-${2}.${2}s" "$1"; }
# A key file of the given names (name, phone, record number triples).
key_file() {
  local n=0
  printf '\xfd\x00\x00\x00\x00\x41\x67'
  pad "" 66
  while (($#)); do
    printf '%s%s%3d' "$(pad "$1" 20)" "$(pad "$2" 10)" "$3"
    shift 3
    n=$((n + 1))
  done
  pad "" $((33 * (799 - n)))
  printf '\x1a'
}
