#!/usr/bin/env bash
# The mouse in the pop-up (tmux with "mouse on"): a click on a name moves the
# highlight there, a click on a letter of the strip searches for it, a double
# click opens the name in the form, a click on a key name of the form's
# legend is that key, and the right button is Esc and closes the pop-up.
# Under tmux-256color the reports are X10's; test_resident_mouse_sgr.sh runs
# this under xterm-256color, where they are SGR's.
R_INNER_CONF="set -g mouse on"
source "$(dirname "$0")/resident_lib.sh" "$1"

key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 "Cole, Eve" 5553456789 4 \
  >"$VELLAMOR_HOME/VELLAMOR.KEY"
# A contact record: first name (20), last name (40), 134 blanks up to
# Phone1 (10), then blanks to 295 bytes.
record() { printf '%s%s%s%s%s' "$(pad "$1" 20)" "$(pad "$2" 40)" "$(pad "" 134)" "$(pad "$3" 10)" "$(pad "" 91)"; }
{ pad "" 295; record John Adams 5551234567; record Ann Baker 5552345678; record Eve Cole 5553456789; } \
  >"$VELLAMOR_HOME/VELLAMOR.DAT"

start_resident_shell
start_resident
type_line "echo UNDER-THE-POPUP"
wait_seen "UNDER-THE-POPUP"
before=$(settled seen_with_colours)

press M-t
wait_seen "│→Adams, John"
click left 9 30  # the third row of the list
wait_seen "│→Cole, Eve"
click left 8 64  # "B" of the strip's "AB"
wait_seen "│→Baker, Ann"
click left 9 30 2  # a double click on Cole: the form in change mode
wait_seen "[Name Details]"
screen_form=$(seen)
grep -qF "Eve" <<<"$screen_form" || fail "the form is not Cole's"
press Escape
wait_unseen "[Name Details]"
wait_seen "│→Cole, Eve"
click right 12 40  # the right button: Esc
wait_unseen "[Contact's Name]"
wait_screen_is seen_with_colours "$before" "the pane after the pop-up"
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer after the mouse closed the pop-up"
echo "ok"
