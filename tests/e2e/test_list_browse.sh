#!/usr/bin/env bash
# The list screen and the main loop, end to end: a data set written here byte
# by byte is shown in key order; Down and mouse presses move the highlight;
# Esc ends the program with the shell's screen back and exit status 0, and
# nothing is written to the data or key file. Then "/FILEID=5" opens
# VELLDATA.005 and VELLKEYS.005 and the shared VELLAMOR.CFG.
source "$(dirname "$0")/lib.sh" "$1"

pad() { printf "%-${2}.${2}s" "$1"; }
# A key entry: name part, first telephone number, record number in three.
entry() { printf '%s%s%3d' "$(pad "$1" 20)" "$(pad "$2" 10)" "$3"; }
# A key file: 0xFD, two ignored words, the length 26433, slot 0 and entry 1
# blank, the entries given as name/phone/record triples, blanks up to 801
# slots, 0x1A.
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
# A contact record: first name (20), last name (40), 134 blanks up to
# Phone1 (10), then blanks to 295 bytes.
record() { printf '%s%s%s%s%s' "$(pad "$1" 20)" "$(pad "$2" 40)" "$(pad "" 134)" "$(pad "$3" 10)" "$(pad "" 91)"; }

# Screen row n (1-based) as text.
row() { screen_text | sed -n "${1}p"; }
expect_row() { row "$1" | grep -qE -- "$2" || fail "row $1 is not /$2/: $(row "$1")"; }
highlight_on() { wait_until "row $1 | grep -qF '│→$2'" "the highlight never reached $2"; }

# Starts the program; the key ends the title box at once, and the list then
# throws it away.
open_list() {
  run_program "$@"
  pass_title_box
}

leave_list() {
  send_keys Escape
  wait_for_exit
  expect_eq "$PROGRAM_STATUS" 0 "exit status"
  expect_eq "$(alternate_screen_on)" 0 "alternate screen after the end"
  screen_text | grep -qF "[Contact's Name]" && fail "the list is still on the screen"
  screen_text | grep -qF "SHELL-SCREEN" || fail "the shell's screen is not back"
}

# --- the default data set -------------------------------------------------
home=$VELLAMOR_HOME
key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 "Cole, Eve" 5553456789 4 >"$home/VELLAMOR.KEY"
{ pad "" 295; record John Adams 5551234567; record Ann Baker 5552345678; record Eve Cole 5553456789; } \
  >"$home/VELLAMOR.DAT"
cp "$home/VELLAMOR.KEY" "$E2E_TMP/key.before"
cp "$home/VELLAMOR.DAT" "$E2E_TMP/dat.before"

start_shell
type_line "echo SHELL-SCREEN"
open_list
highlight_on 7 "Adams, John"
expect_row 7 "│→Adams, John +\(555\) 123-4567 ▲"
expect_row 8 "│ Baker, Ann +\(555\) 234-5678 ↑"
expect_row 9 "│ Cole, Eve +\(555\) 345-6789 │"
expect_row 10 "│ \.{20}  \(\.\.\.\) \.\.\.-\.\.\.\. │"

send_keys Down
highlight_on 8 "Baker, Ann"
mouse_press left 9 30  # a single press on window row 3 moves the highlight there
highlight_on 9 "Cole, Eve"
mouse_press left 7 60  # the scroll mark ▲: PgUp, to the top row
highlight_on 7 "Adams, John"
leave_list

cmp "$home/VELLAMOR.KEY" "$E2E_TMP/key.before" || fail "the key file was written"
cmp "$home/VELLAMOR.DAT" "$E2E_TMP/dat.before" || fail "the data file was written"
[ -f "$home/VELLAMOR.CFG" ] && [ ! -s "$home/VELLAMOR.CFG" ] || fail "VELLAMOR.CFG is not there and empty"

# --- /FILEID=5 ------------------------------------------------------------
rm -f "$home"/*
key_file "Default, Set" 5550000000 2 >"$home/VELLAMOR.KEY"
key_file "Fifth, Data" 5550000005 2 >"$home/VELLKEYS.005"
cp "$home/VELLKEYS.005" "$E2E_TMP/key5.before"

type_line "clear; echo SHELL-SCREEN"
open_list "/FILEID=5"
highlight_on 7 "Fifth, Data"
expect_row 7 "│→Fifth, Data +\(555\) 000-0005"
screen_text | grep -qF "Default, Set" && fail "the default data set is shown"
leave_list

[ -f "$home/VELLDATA.005" ] || fail "VELLDATA.005 was not opened"
[ ! -e "$home/VELLAMOR.DAT" ] || fail "VELLAMOR.DAT was opened"
[ -f "$home/VELLAMOR.CFG" ] || fail "the shared VELLAMOR.CFG was not opened"
cmp "$home/VELLKEYS.005" "$E2E_TMP/key5.before" || fail "VELLKEYS.005 was written"
echo "ok"
