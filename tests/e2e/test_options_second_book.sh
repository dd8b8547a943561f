#!/usr/bin/env bash
# A second address book end to end: created through F10, "F" and the first
# entry of the file selection, a contact added to it, then the default book
# chosen again. The catalogue, both data sets and their files are then
# checked byte by byte.
source "$(dirname "$0")/lib.sh" "$1"

home=$VELLAMOR_HOME
type_text() { tm send-keys -t "$E2E_PANE" -l "$1"; }
open_files() {
  send_keys F10
  wait_for "[Options Menu]"
  send_keys f
  wait_for "File Selection"
}
close_menu() {
  wait_for "[Options Menu]"
  send_keys Escape
  wait_for "[Contact's Name]"
}

start_shell
run_program /NOTSR
pass_title_box

# The new book: the first entry creates it.
open_files
wait_for "001 ** Create a NEW File **"
wait_for "002 Default File                            √"
send_keys Enter
wait_for " File Description "
type_text "Second book"
send_keys Enter
wait_gone " File Description "
close_menu

# A contact in it.
send_keys IC
wait_for "[Name Details]"
type_text "Zed"; send_keys Enter Enter
type_text "Zulu"; send_keys Enter
send_keys F10
wait_gone "[Name Details]"
wait_for "Zulu, Zed"

# Back to the default book, which is empty.
open_files
wait_for "003 Second book                             √"
send_keys Down Enter
close_menu
wait_gone "Zulu, Zed"
open_files
wait_for "002 Default File                            √"
send_keys Escape
close_menu
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"

# --- what the rules give ----------------------------------------------------
pad() { printf "%-${2}.${2}s" "$1"; }
catalogue_record() { pad "$1" 40; printf '%sY' "$2"; pad "" 212; }
{
  catalogue_record "** Create a NEW File **" 001
  catalogue_record "Default File" 002
  catalogue_record "Second book" 003
} >"$E2E_TMP/ind.expected"
cmp "${home}VELLAMOR.IND" "$E2E_TMP/ind.expected" || fail "the catalogue differs"

key="${home}VELLKEY.003"
dat="${home}VELLAMOR.003"
expect_eq "$(stat -c %s "$key")" 26441 "the size of VELLKEY.003"
{ pad "" 66; pad "Zulu, Zed" 30; printf '  2'; pad "" $((798 * 33)); printf '\x1a'; } >"$E2E_TMP/key.expected"
tail -c +8 "$key" | cmp - "$E2E_TMP/key.expected" || fail "the key list of the second book differs"
expect_eq "$(stat -c %s "$dat")" 590 "the size of VELLAMOR.003"
{ pad "Zed" 20; pad "Zulu" 40; pad "" 235; } >"$E2E_TMP/dat.expected"
tail -c +296 "$dat" | cmp - "$E2E_TMP/dat.expected" || fail "the contact record differs"

# The default book was opened but never changed.
expect_eq "$(stat -c %s "${home}VELLAMOR.DAT")" 0 "the size of VELLAMOR.DAT"
[ ! -e "${home}VELLAMOR.KEY" ] || fail "VELLAMOR.KEY was written"
echo "PASS: a second book created, a contact added to it, the default book chosen again; files byte by byte"
