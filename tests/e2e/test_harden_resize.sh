#!/usr/bin/env bash
# The window made 60x20 and back to 80x25 in the middle of the form, the
# options menu and the report type menu: while small the program asks for a
# larger window, made large it carries on where it was; the contact typed
# around the resize is stored, and the terminal modes are as before.
source "$(dirname "$0")/lib.sh" "$1"

message="Please make the window at least 80 x 25"
shrink_and_back() { # $1: what the screen shows again afterwards
  resize_pane 60 20
  wait_for "$message"
  resize_pane 80 25
  wait_gone "$message"
  wait_for "$1"
}

start_shell
type_line "stty -a >$(printf %q "$E2E_TMP/stty.before")"
wait_until "[ -s $(printf %q "$E2E_TMP/stty.before") ]" "stty did not run"
run_program /NOTSR
pass_title_box

send_keys IC
wait_for "[Name Details]"
send_keys -l "Zed"
send_keys Enter Enter
shrink_and_back "[Name Details]"
wait_for "Zed"
send_keys -l "Young"
send_keys Enter  # only a field ended with Enter is saved by F10
send_keys F10
wait_gone "[Name Details]"
wait_for "Young, Zed"

send_keys F10
wait_for "[Options Menu]"
shrink_and_back "[Options Menu]"
send_keys -l p
wait_for "Report Type"
shrink_and_back "Report Type"
wait_for "Standard Report"
send_keys Escape
wait_gone "Report Type"
wait_for "[Options Menu]"
send_keys Escape
wait_for "[Contact's Name]"
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"
grep -qaF "Young, Zed" "${VELLAMOR_HOME}VELLAMOR.KEY" || fail "the contact typed around the resize is not stored"
grep -qaF "Young" "${VELLAMOR_HOME}VELLAMOR.DAT" || fail "the contact's record is not stored"
type_line "stty -a >$(printf %q "$E2E_TMP/stty.after")"
wait_until "[ -s $(printf %q "$E2E_TMP/stty.after") ]" "stty did not run"
diff "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" >&2 || fail "the terminal modes differ"
echo "ok"
