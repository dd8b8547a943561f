#!/usr/bin/env bash
# A tmux client smaller than 80 x 25: the pop-up is clamped to it and shows
# the size message, which Esc leaves; the copy sleeps again.
source "$(dirname "$0")/resident_lib.sh" "$1"

start_resident_shell 70 20
run_program
wait_for "Please make the window at least 80 x 25"
send_keys Escape  # the title box's wait ends on a key
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "the status of the start that went resident"
wait_until '[ -n "$(resident_pids)" ]' "no resident copy is running"
before=$(seen_with_colours)

for attempt in 1 2; do
  press M-t
  wait_seen "Please make the window at least 80 x 25"
  press Escape
  wait_unseen "Please make the window at least 80 x 25"
  # The outer client may show the closed pop-up's place blank for a moment.
  wait_until '[ "$(seen_with_colours)" = "$before" ]' "the pane after pop-up $attempt differs"
done
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer after the small pop-ups"
echo "ok"
