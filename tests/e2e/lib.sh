# Shared helpers for the end-to-end tests: the program in a private tmux
# server, a shell in a pane of a chosen size, keys, mouse presses, and waits
# that poll the screen with a deadline instead of sleeping and hoping.
#
#   source "$(dirname "$0")/lib.sh" "$1"    # $1: the built program
#   start_shell              # an 80x25 pane with a plain shell, VELLAMOR_HOME fresh
#   run_program '/?'         # types the program's command line into the shell
#   wait_for 'text'          # until the pane shows it (fixed text)
#   wait_for_exit            # until the program has ended; sets PROGRAM_STATUS
#
# Everything lives in one temporary directory and one tmux server, both
# removed when the test ends, however it ends.
set -euo pipefail

E2E_PROGRAM=$(realpath "${1:?usage: $0 path/to/vellamor}")
E2E_TMP=$(mktemp -d)
E2E_SERVER="vel_e2e_$$_${RANDOM}"
E2E_PANE="main"
# Under tmux-256color a mouse press is the normal xterm report; under
# xterm-256color the SGR one.
E2E_TERM=${E2E_TERM:-tmux-256color}
E2E_DEADLINE_SECONDS=${E2E_DEADLINE_SECONDS:-10}
export VELLAMOR_HOME="$E2E_TMP/home/"
mkdir -p "$VELLAMOR_HOME"

e2e_cleanup() {
  local pids
  pids=$(tmux -L "$E2E_SERVER" list-panes -a -F '#{pane_pid}' 2>/dev/null || true)
  [ -s "$E2E_TMP/pid" ] && pids+=" $(cat "$E2E_TMP/pid")"
  tmux -L "$E2E_SERVER" kill-server 2>/dev/null || true
  # The pane's processes end on the hang-up; the directory goes after them.
  local p tries
  for p in $pids; do
    for ((tries = 0; tries < 100; tries++)); do
      kill -0 "$p" 2>/dev/null || break
      sleep 0.02
    done
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

tm() { tmux -L "$E2E_SERVER" "$@"; }

screen_text() { tm capture-pane -p -t "$E2E_PANE"; }
# The screen with its colours as SGR sequences.
screen_with_colours() { tm capture-pane -p -e -t "$E2E_PANE"; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2 2>/dev/null || true
  exit 1
}

# start_shell [columns rows]: a pane of that size running a plain shell with
# a known prompt, in a clean environment.
start_shell() {
  local columns=${1:-80} rows=${2:-25}
  cat >"$E2E_TMP/tmux.conf" <<EOF
set -g status off
set -g escape-time 0
set -g default-terminal "$E2E_TERM"
set -g remain-on-exit off
EOF
  tm -f "$E2E_TMP/tmux.conf" new-session -d -s "$E2E_PANE" -x "$columns" -y "$rows" \
    env -i HOME="$E2E_TMP" PATH="$PATH" LANG=C.UTF-8 TERM="$E2E_TERM" \
    VELLAMOR_HOME="$VELLAMOR_HOME" HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i
  wait_for '$'
}

# Types a line into the shell, then Enter.
type_line() {
  tm send-keys -t "$E2E_PANE" -l "$1"
  tm send-keys -t "$E2E_PANE" Enter
}

# run_program ARGS...: starts the program in the foreground of the shell.
# Its process id goes to $E2E_TMP/pid; when it ends the shell shows its exit
# status as "vellamor-status=N" and keeps it in $E2E_TMP/status.
run_program() {
  rm -f "$E2E_TMP/pid" "$E2E_TMP/status"
  local pid_file status_file line a
  pid_file=$(printf %q "$E2E_TMP/pid")
  status_file=$(printf %q "$E2E_TMP/status")
  line="sh -c 'echo \$\$ >$pid_file; exec \"\$0\" \"\$@\"' $(printf %q "$E2E_PROGRAM")"
  for a in "$@"; do line+=" $(printf %q "$a")"; done
  line+="; echo vellamor-status=\$? | tee $status_file"
  type_line "$line"
}

program_pid() {
  wait_until "[ -s $(printf %q "$E2E_TMP/pid") ]" "the program never started"
  cat "$E2E_TMP/pid"
}

# wait_until 'shell condition' 'what failed': polls until the condition holds.
wait_until() {
  local deadline=$((SECONDS + E2E_DEADLINE_SECONDS))
  until eval "$1"; do
    ((SECONDS < deadline)) || fail "${2:-$1}"
    sleep 0.05
  done
}

# capture_shows CAPTURE TEXT / capture_lacks CAPTURE TEXT: whether some line of what the
# capture command prints contains the text, or none does.
capture_shows() { "$1" | grep -qF -- "$2"; }
capture_lacks() { ! "$1" | grep -qF -- "$2"; }

# wait_for TEXT: until some line of the pane contains the text.
wait_for() {
  local text=$1  # wait_until evaluates the condition, where $1 is its own
  wait_until 'capture_shows screen_text "$text"' "the screen never showed: $text"
}

# wait_gone TEXT: until no line of the pane contains it.
wait_gone() {
  local text=$1  # wait_until evaluates the condition, where $1 is its own
  wait_until 'capture_lacks screen_text "$text"' "the screen still shows: $text"
}

# wait_for_exit: until the program has ended and the shell's prompt is back
# under its status line; PROGRAM_STATUS is its status.
wait_for_exit() {
  wait_until "[ -s $(printf %q "$E2E_TMP/status") ]" "the program did not end"
  PROGRAM_STATUS=$(cut -d= -f2 <"$E2E_TMP/status")
  wait_for "vellamor-status=$PROGRAM_STATUS"
  wait_until 'prompt_after "vellamor-status=$PROGRAM_STATUS"' "no prompt after the program's status"
}

# prompt_after TEXT: whether the last line that shows TEXT is followed by the
# shell's prompt, so that the shell has finished drawing. A key sent while
# the program was ending may stand echoed before it ("^[$").
prompt_after() {
  screen_text | awk -v t="$1" 'index($0, t) { n = NR } n && NR == n + 1 { p = ($0 ~ /\$ ?$/) } END { exit !p }'
}

# title_box_or AFTER: waits for the title box or for AFTER, the text of what
# follows the box; true while the box is still up. Under load the box may
# have ended by its own time already, and a key meant for it would go to
# whatever follows.
title_box_or() {
  local after=$1  # wait_until's condition reads it
  wait_until 'capture_shows screen_text "v:5.0a" || capture_shows screen_text "$after"' \
    "neither the title box nor \"$after\" showed"
  capture_lacks screen_text "$after" && capture_shows screen_text "v:5.0a"
}

# pass_title_box [KEY]: the title box ended by a key (Space), and the list.
pass_title_box() {
  if title_box_or "[Contact's Name]"; then send_keys "${1:-Space}"; fi
  wait_for "[Contact's Name]"
}

# wait_screen_is CAPTURE EXPECTED WHAT: until what the capture command prints
# is exactly EXPECTED; a failure shows the difference.
wait_screen_is() {
  local capture=$1 expected=$2 deadline=$((SECONDS + E2E_DEADLINE_SECONDS))
  until [ "$("$capture")" = "$expected" ]; do
    if ((SECONDS >= deadline)); then
      diff <(printf '%s\n' "$expected") <("$capture") >&2 || true
      fail "${3:-the screen} differs from what it should be"
    fi
    sleep 0.05
  done
}

# settled CAPTURE: what the capture command prints once two captures 0.2 s
# apart agree, for a screen whose last drawing cannot be named.
settled() {
  local capture=$1 last now deadline=$((SECONDS + E2E_DEADLINE_SECONDS))
  last=$("$capture")
  for (( ; ; )); do
    sleep 0.2
    now=$("$capture")
    [ "$now" = "$last" ] && break
    ((SECONDS < deadline)) || fail "the screen never settled"
    last=$now
  done
  printf '%s' "$now"
}

send_keys() { tm send-keys -t "$E2E_PANE" "$@"; }

# mouse_press left|right ROW COLUMN: the press report the program's terminal
# type describes, sent as bytes straight to it.
mouse_press() {
  local code
  case $1 in
    left) code=0 ;;
    right) code=2 ;;
    *) fail "mouse_press: no button $1" ;;
  esac
  local row=$2 column=$3
  if [ "$E2E_TERM" = "xterm-256color" ]; then
    tm send-keys -t "$E2E_PANE" -l $'\e'"[<$code;$column;${row}M"
  else
    local b c r
    printf -v b "\\x$(printf %x $((32 + code)))"
    printf -v c "\\x$(printf %x $((32 + column)))"
    printf -v r "\\x$(printf %x $((32 + row)))"
    tm send-keys -t "$E2E_PANE" -l $'\e'"[M$b$c$r"
  fi
}

resize_pane() { tm resize-window -t "$E2E_PANE" -x "$1" -y "$2"; }

# Whether the pane shows the alternate screen (1) or the normal one (0).
alternate_screen_on() { tm display-message -p -t "$E2E_PANE" '#{alternate_on}'; }

expect_eq() {
  [ "$1" = "$2" ] || fail "${3:-values differ}: expected '$2', got '$1'"
}

# need_tools TOOL...: the test skipped (exit 77) when a tool it runs is not installed.
need_tools() {
  local t
  for t in "$@"; do
    command -v "$t" >/dev/null || { echo "SKIP: $t is not installed (Debian package $t, in scripts/deps.sh)"; exit 77; }
  done
}
