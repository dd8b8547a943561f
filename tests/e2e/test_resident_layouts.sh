#!/usr/bin/env bash
# The pop-up over split panes: in each layout the pop-up stands over the
# active pane's corner (moved up and left to fit the client), and outside
# its windows it shows exactly what the client showed before, cell for cell
# with colours: every pane at its place, the borders between them, the
# status line. A click on the list's second row (tmux's mouse on) lands
# there wherever the pop-up stands. After Esc the client's screen is as it
# was.
R_INNER_CONF="set -g mouse on"
source "$(dirname "$0")/resident_lib.sh" "$1"
export LC_ALL=C.UTF-8
CELLS="$(dirname "$0")/screen_cells.py"

key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 >"$VELLAMOR_HOME/VELLAMOR.KEY"
# A pane's text: its name in a colour on every line, some of it on a
# background, then it waits.
cat >"$E2E_TMP/fill.sh" <<'FILL'
name=$1 colour=$2
for i in $(seq 1 60); do
  printf '\033[%sm%s %02d\033[0m plain \033[1;44m bold on blue \033[0m %s\n' "$colour" "$name" "$i" "$name"
done | tail -n "$(($(tput lines) - 1))"
printf '%s-READY' "$name"
exec sleep 100000
FILL
fill() { echo "sh $(printf %q "$E2E_TMP/fill.sh") $1 $2"; }

start_resident_shell 100 30
start_resident
tm set -g status-right '#[fg=red,bg=yellow]RIGHT#[default] end'
# Windows keep the names given here, so that the status line stays still.
tm set -g automatic-rename off

# client_size COLUMNS ROWS: the outer window, and with it the inner client.
client_size() {
  outer resize-window -t outer -x "$1" -y "$2"
  wait_until "[ \"\$(user_clients '#{client_width}x#{client_height}')\" = $1x$2 ]" "the client is not $1x$2"
}

# The corner the pop-up must take: the active pane's, below a status line
# at the top, moved in to fit.
expected_corner() {
  local cw ch left top status position lines=0
  read -r cw ch <<<"$(user_clients '#{client_width} #{client_height}')"
  read -r left top status position <<<"$(tm display -p '#{pane_left} #{pane_top} #{status} #{status-position}')"
  if [ "$position" = top ] && [ "$status" != off ]; then lines=1; fi
  top=$((top + lines))
  ((left > cw - 80)) && left=$((cw - 80))
  ((top > ch - 25)) && top=$((ch - 25))
  echo "$top $left"
}

# check_layout WHAT READY-TEXT...: Alt+T over the current window.
check_layout() {
  local what=$1 t top left row deadline
  shift
  for t in "$@"; do wait_seen "$t"; done
  settled seen_with_colours >"$E2E_TMP/before"
  read -r top left <<<"$(expected_corner)"
  press M-t
  wait_seen "│→Adams, John"
  settled seen_with_colours >"$E2E_TMP/during"
  row=$(seen | sed -n "$((top + 6))p")
  [ "${row:$((left + 20)):17}" = "╒[Contact's Name]" ] ||
    fail "$what: the list is not at row $((top + 6)), column $((left + 21)): $row"
  # The list's window and its shadow are the program's; the rest is the client's.
  "$CELLS" "$E2E_TMP/before" "$E2E_TMP/during" $((top + 6)) $((left + 21)) $((top + 22)) $((left + 67)) ||
    fail "$what: the pop-up does not show the client's screen around its windows"
  click left $((top + 8)) $((left + 30))
  wait_seen "│→Baker, Ann"
  press Home
  wait_seen "│→Adams, John"
  press Escape
  wait_unseen "[Contact's Name]"
  # tmux redraws the panes under a closed pop-up in its own time.
  deadline=$((SECONDS + E2E_DEADLINE_SECONDS))
  until "$CELLS" "$E2E_TMP/before" <(seen_with_colours) >"$E2E_TMP/cells" 2>&1; do
    ((SECONDS < deadline)) || { cat "$E2E_TMP/cells" >&2; fail "$what: the screen after Esc"; }
    sleep 0.05
  done
}

# Each layout in a window of its own.
layout() {
  tm new-window -n "$1" "$(fill "$1" "$2")"
}

client_size 100 30
layout TOP 31
tm split-window -v -l 8 "$(fill LOW 32)"
check_layout "a lower pane of 8 rows, active" TOP-READY LOW-READY

layout LEFT 33
tm split-window -h "$(fill RIGHT 35)"
check_layout "two panes side by side, the right one active" LEFT-READY RIGHT-READY

tm set -g status on
layout ZOOMED 36
tm split-window -v "$(fill HIDDEN 31)"
tm select-pane -t :.0
tm resize-pane -Z
check_layout "a zoomed pane, the status line at the bottom" ZOOMED-READY "ZOOMED*Z" "RIGHT end"

tm set -g status-position top
layout UPPER 32
tm split-window -v -l 8 "$(fill LOWER 34)"
check_layout "the status line at the top, a lower pane active" UPPER-READY LOWER-READY "RIGHT end"

client_size 120 40
tm set -g status-position bottom
layout NW 31
tm split-window -h "$(fill NE 32)"
tm split-window -v "$(fill SE 33)"
tm select-pane -t :.0
tm split-window -v "$(fill SW 34)"
tm select-pane -t :.3
check_layout "four panes, the lower right one active" NW-READY NE-READY SW-READY SE-READY "RIGHT end"

client_size 80 25
tm set -g status off
layout WEST 36
tm split-window -h -l 30 "$(fill EAST 31)"
check_layout "a client of exactly 80 x 25, the right pane active" WEST-READY EAST-READY
echo "ok"
