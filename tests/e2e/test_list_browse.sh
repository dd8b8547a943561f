#!/usr/bin/env bash
# The list screen and the main loop, end to end, in tmux at 80x25: a data set
# written here byte by byte is shown in key order; Down and a mouse click
# move the highlight; Esc ends the program with the shell's screen back and
# exit status 0; nothing is written to the data or key file. Then
# "/FILEID=5" opens VELLDATA.005 and VELLKEYS.005 and the shared VELLAMOR.CFG.
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
server="vel_list_$$"
cleanup() { tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; tmux -L "$server" capture-pane -p -t main 2>/dev/null || true; exit 1; }
screen_text() { tmux -L "$server" capture-pane -p -t main; }
# Waits up to 10 s for a line of the screen to match the extended regex.
wait_for() {
  local deadline=$((SECONDS + 10))
  until screen_text | grep -qE -- "$1"; do
    ((SECONDS < deadline)) || fail "the screen never showed: $1"
    sleep 0.05
  done
}
keys() { tmux -L "$server" send-keys -t main "$@"; }
# A left click at a 1-based screen cell, as the normal xterm mouse reports
# that tmux-256color's terminfo names: ESC [ M, then 32 + button code,
# 33 + column - 1 and 33 + row - 1, each one byte; the press (code 0), and
# the release (code 3) a moment later, as a hand makes them.
click() {
  local c r
  printf -v c "\\x$(printf %x $((32 + $2)))"
  printf -v r "\\x$(printf %x $((32 + $1)))"
  tmux -L "$server" send-keys -t main -l $'\e[M'" $c$r"
  sleep 0.05
  tmux -L "$server" send-keys -t main -l $'\e[M'"#$c$r"
}

pad() { printf "%-${2}.${2}s" "$1"; }
# A key entry: name part, first telephone number, record number in three.
entry() { printf '%s%s%3d' "$(pad "$1" 20)" "$(pad "$2" 10)" "$3"; }
# A key file: 0xFD, two ignored words, the length 26433, slot 0 and entry 1
# blank, the given entries, blanks up to 801 slots, 0x1A.
key_file() {
  local n=0
  printf '\xfd\x00\x00\x00\x00\x41\x67'
  pad "" 66
  while (($#)); do
    entry "$1" "$2" "$3"
    shift 3
    n=$((n + 1))
  done
  pad "" $((33 * (799 - n)))
  printf '\x1a'
}
# A contact record: first name (20), last name (40), 222 blanks, Phone1
# (10), then blanks up to 295 bytes.
record() { printf '%s%s%s%s%s' "$(pad "$1" 20)" "$(pad "$2" 40)" "$(pad "" 134)" "$(pad "$3" 10)" "$(pad "" 91)"; }

start() {
  tmux -L "$server" new-session -d -s main -x 80 -y 25 \
    "printf 'SHELL-SCREEN\n'; env VELLAMOR_HOME='$home' TERM=tmux-256color '$program' $1; echo PROGRAM-ENDED \$?; sleep 30"
  wait_for "v:5.0a"
  keys x  # ends the title box at once; the list throws the key away
  wait_for "\[Contact's Name\]"
}

stop() {
  keys Escape
  wait_for "^PROGRAM-ENDED "
  screen_text | grep -q "^PROGRAM-ENDED 0$" || fail "the exit status is not 0"
  screen_text | grep -q "^SHELL-SCREEN$" || fail "the shell's screen is not back"
  screen_text | grep -qF "[Contact's Name]" && fail "the list is still on the screen"
  tmux -L "$server" kill-server 2>/dev/null || true
}

# --- the default data set -------------------------------------------------
home="$work/home"
mkdir -p "$home"
key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 "Cole, Eve" 5553456789 4 >"$home/VELLAMOR.KEY"
{ pad "" 295; record John Adams 5551234567; record Ann Baker 5552345678; record Eve Cole 5553456789; } \
  >"$home/VELLAMOR.DAT"
cp "$home/VELLAMOR.KEY" "$work/key.before"
cp "$home/VELLAMOR.DAT" "$work/dat.before"

start ""
wait_for "^ +│→Adams, John +\(555\) 123-4567 ▲"
screen_text | sed -n 8p | grep -qE "│ Baker, Ann +\(555\) 234-5678" || fail "row 2 is not Baker"
screen_text | sed -n 9p | grep -qE "│ Cole, Eve +\(555\) 345-6789" || fail "row 3 is not Cole"
screen_text | sed -n 10p | grep -qF "│ ....................  (...) ...-...." || fail "row 4 is not dotted"

keys Down
wait_for "│→Baker, Ann"
click 9 30  # window row 3: Cole
wait_for "│→Cole, Eve"
click 7 60  # the scroll arrow ▲: PgUp, to the top
wait_for "│→Adams, John"
stop

cmp "$home/VELLAMOR.KEY" "$work/key.before" || fail "the key file was written"
cmp "$home/VELLAMOR.DAT" "$work/dat.before" || fail "the data file was written"
[ -f "$home/VELLAMOR.CFG" ] && [ ! -s "$home/VELLAMOR.CFG" ] || fail "VELLAMOR.CFG is not there empty"

# --- /FILEID=5 ------------------------------------------------------------
home="$work/numbered"
mkdir -p "$home"
key_file "Default, Set" 5550000000 2 >"$home/VELLAMOR.KEY"
key_file "Fifth, Data" 5550000005 2 >"$home/VELLKEYS.005"
cp "$home/VELLKEYS.005" "$work/key5.before"

start "/FILEID=5"
wait_for "│→Fifth, Data +\(555\) 000-0005"
screen_text | grep -qF "Default, Set" && fail "the default data set is shown"
stop

[ -f "$home/VELLDATA.005" ] || fail "VELLDATA.005 was not opened"
[ ! -e "$home/VELLAMOR.DAT" ] || fail "VELLAMOR.DAT was opened"
[ -f "$home/VELLAMOR.CFG" ] || fail "the shared VELLAMOR.CFG was not opened"
cmp "$home/VELLKEYS.005" "$work/key5.before" || fail "VELLKEYS.005 was written"
echo "ok"
