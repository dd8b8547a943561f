#!/usr/bin/env bash
# The settings window end to end: sounds switched off through F10, "S", "2"
# and Esc are written to the configuration file (byte 56 "N", the file 64
# bytes long), and the next start shows them off.
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
server="vel_opt_sounds_$$"
cleanup() { tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; tmux -L "$server" capture-pane -p -t main 2>/dev/null || true; exit 1; }
screen_text() { tmux -L "$server" capture-pane -p -t main; }
# Waits up to 10 s for the screen to show the text.
wait_for() {
  local deadline=$((SECONDS + 10))
  until screen_text | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "the screen never showed: $1"
    sleep 0.05
  done
}
wait_gone() {
  local deadline=$((SECONDS + 10))
  while screen_text | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "the screen still shows: $1"
    sleep 0.05
  done
}
keys() { tmux -L "$server" send-keys -t main "$@"; }
# Starts the program and waits for the list; a key ends the title box.
start() {
  tmux -L "$server" kill-server 2>/dev/null || true
  tmux -L "$server" new-session -d -s main -x 80 -y 25 \
    "env VELLAMOR_HOME='$home' TERM=tmux-256color '$program' /NOTSR; echo PROGRAM-ENDED \$?; sleep 30"
  wait_for "v:5.0a"
  keys Space
  wait_for "[Contact's Name]"
}

home="$work/home"
mkdir -p "$home"
cfg="$home/VELLAMOR.CFG"
start
keys F10
wait_for "[Options Menu]"
keys s
wait_for "2] Sounds: ON"
[ "$(stat -c %s "$cfg")" -eq 0 ] || fail "the configuration was written before the window was left"
keys 2
wait_for "2] Sounds: OFF"
keys Escape
wait_gone "2] Sounds: OFF"
wait_for "[Options Menu]"
keys Escape
wait_for "[Contact's Name]"
keys Escape
wait_for "PROGRAM-ENDED 0"

[ "$(stat -c %s "$cfg")" -eq 64 ] || fail "the configuration file is $(stat -c %s "$cfg") bytes"
[ "$(tail -c +57 "$cfg" | head -c 1)" = "N" ] || fail "byte 56 (sounds) is not N"
expected="$(printf '%54sYLNYN' '')"
[ "$(head -c 59 "$cfg")" = "$expected" ] || fail "the configuration differs: $(head -c 60 "$cfg" | od -c)"

# The next start reads it back.
start
keys F10
wait_for "[Options Menu]"
keys s
wait_for "2] Sounds: OFF"
keys Escape
wait_for "[Options Menu]"
keys Escape
wait_for "[Contact's Name]"
keys Escape
wait_for "PROGRAM-ENDED 0"
echo "PASS: sounds switched off, written as byte 56 N, read back at the next start"
