#!/usr/bin/env bash
# The data defaults end to end: a city typed in SET DEFAULTS and kept with
# Enter is written when the window is left with Esc, and a new contact starts
# with it.
source "$(dirname "$0")/lib.sh" "$1"

cfg="${VELLAMOR_HOME}VELLAMOR.CFG"
type_text() { tm send-keys -t "$E2E_PANE" -l "$1"; }

start_shell
run_program /NOTSR
pass_title_box

send_keys F10
wait_for "[Options Menu]"
send_keys d
wait_for "SET DEFAULTS"
wait_for "City Name:"
type_text "Springfield"
send_keys Enter
send_keys Escape
wait_gone "SET DEFAULTS"
wait_for "[Options Menu]"
expect_eq "$(stat -c %s "$cfg")" 64 "the configuration file's size"
expect_eq "$(head -c 40 "$cfg")" "$(printf '%-40s' Springfield)" "the default city"
send_keys Escape
wait_for "[Contact's Name]"

# A new contact starts with the city: the form shows it when the city field
# is reached (first name, title, last name, street, suite, city).
send_keys IC
wait_for "[Name Details]"
type_text "Cy"; send_keys Enter Enter
type_text "Clark"; send_keys Enter Enter Enter
wait_for "City:       Springfield"
send_keys F10
wait_gone "[Name Details]"
wait_for "Clark, Cy"
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"

pad() { printf "%-${2}.${2}s" "$1"; }
{ pad "Cy" 20; pad "Clark" 40; pad "" 83; pad "Springfield" 40; pad "" 112; } >"$E2E_TMP/dat.expected"
dat="${VELLAMOR_HOME}VELLAMOR.DAT"
expect_eq "$(stat -c %s "$dat")" 590 "the size of the data file"
tail -c +296 "$dat" | cmp - "$E2E_TMP/dat.expected" || fail "the contact record differs"
echo "PASS: a default city written by SET DEFAULTS, and a new contact starting with it"
