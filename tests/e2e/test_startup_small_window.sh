#!/usr/bin/env bash
# In a 60x20 window the program shows one line asking for a larger window
# instead of a broken screen; Esc still leaves. Made large enough, it carries
# on where it is, with the title box.
source "$(dirname "$0")/lib.sh" "$1"
message="Please make the window at least 80 x 25"

# Esc until the program has gone: the first ends the title box's wait, a
# later one the list screen, neither of which can be seen behind the message.
leave_by_esc() {
  local deadline=$((SECONDS + E2E_DEADLINE_SECONDS))
  until [ -s "$E2E_TMP/status" ]; do
    ((SECONDS < deadline)) || fail "Esc did not end the program behind the size message"
    send_keys Escape
    sleep 0.2
  done
  # An Esc sent as the program ended reaches the shell, whose line editor
  # would join it to the next key typed (the first letter of the next
  # command line). Esc C-g and C-g alone both abort: the next line is whole.
  send_keys C-g
}

start_shell 60 20
run_program
wait_for "$message"
screen=$(screen_text)
grep -qF "Vellamor" <<<"$screen" && fail "the screen was drawn into a window too small for it"
grep -qF "╒" <<<"$screen" && fail "frame pieces in a window too small for them"
send_keys x
leave_by_esc
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"

run_program
wait_for "$message"
resize_pane 80 25
wait_for "Vellamor v:5.0a"
wait_gone "$message"
send_keys Space
wait_for "<F10=Menu>"
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"
echo "ok"
