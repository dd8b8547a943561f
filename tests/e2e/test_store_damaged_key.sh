#!/usr/bin/env bash
# A damaged key file, end to end in tmux at 80x25: the error window shows
# error 54 and stays on the screen after the program has ended, the exit
# status is not 0, and neither the key file nor the data file is touched
# (no save may overwrite an index that can still be mended by hand).
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
server="vel_store54_$$"
cleanup() { tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL ($case): $*"; tmux -L "$server" capture-pane -p -t main 2>/dev/null || true; exit 1; }
screen_text() { tmux -L "$server" capture-pane -p -t main; }
# Waits up to 10 s for a line of the screen to match the extended regex.
wait_for() {
  local deadline=$((SECONDS + 10))
  until screen_text | grep -qE -- "$1"; do
    ((SECONDS < deadline)) || fail "the screen never showed: $1"
    sleep 0.05
  done
}

pad() { printf "%-${2}.${2}s" "$1"; }
# A key file of one contact, "Kept, Contact" in record 2, whose first bytes
# are replaced by $1 (printf escapes).
key_file() {
  printf '\xfd\x00\x00\x00\x00\x41\x67'
  pad "" 66
  printf '%s%s%3d' "$(pad "Kept, Contact" 20)" "$(pad 5551234567 10)" 2
  pad "" $((33 * 798))
  printf '\x1a'
}
damage() { # $1: file, $2: offset, $3: bytes (printf escapes)
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

run_case() {
  case=$1
  local home="$work/$case"
  tmux -L "$server" new-session -d -s main -x 80 -y 25 \
    "printf 'SHELL-SCREEN\n'; env VELLAMOR_HOME='$home' TERM=tmux-256color '$program' /NOTSR; echo PROGRAM-ENDED \$?; sleep 30"
  wait_for "v:5.0a"
  tmux -L "$server" send-keys -t main x  # ends the title box at once
  wait_for "^PROGRAM-ENDED "
  screen_text | grep -qE "^PROGRAM-ENDED [1-9][0-9]*$" || fail "the exit status is 0"
  # The window is still there after the end, above the shell's next line.
  screen_text | grep -qF "VELLAMOR !ERROR!" || fail "the error window is gone"
  screen_text | grep -qE "Error# 54 +Address# [0-9]+" || fail "the window does not show error 54"
  tmux -L "$server" kill-server 2>/dev/null || true
  cmp "$home/VELLAMOR.KEY" "$work/$case.key" || fail "the key file was written"
  cmp "$home/VELLAMOR.DAT" "$work/$case.dat" || fail "the data file was written"
  ! ls -a "$home" | grep -q '^\.VELLAMOR\.KEY\.' || fail "a temporary key file was left"
  echo "ok: $case"
}

prepare() { # $1: case; the key file is then damaged by the caller
  mkdir -p "$work/$1"
  key_file >"$work/$1/VELLAMOR.KEY"
  { pad "" 295; pad "Contact" 20; pad "Kept" 40; pad "" 235; } >"$work/$1/VELLAMOR.DAT"
}
snapshot() { cp "$work/$1/VELLAMOR.KEY" "$work/$1.key"; cp "$work/$1/VELLAMOR.DAT" "$work/$1.dat"; }

case=setup
prepare not_fd
printf 'XYZ' >"$work/not_fd/VELLAMOR.KEY"  # not a key file at all
snapshot not_fd
prepare first_byte
damage "$work/first_byte/VELLAMOR.KEY" 0 '\x00'  # a whole index, its signature lost
snapshot first_byte
prepare length_word
damage "$work/length_word/VELLAMOR.KEY" 5 '\x40'  # 26432 instead of 26433
snapshot length_word
prepare cut_short
truncate -s 9000 "$work/cut_short/VELLAMOR.KEY"  # ends inside the block
snapshot cut_short

for c in not_fd first_byte length_word cut_short; do run_case "$c"; done
