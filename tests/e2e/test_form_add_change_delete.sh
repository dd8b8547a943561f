#!/usr/bin/env bash
# The name details form and the deletion, end to end: three contacts added
# through the form in a new data set, one changed so that it sorts elsewhere,
# one deleted after a click on Y, then the program left. The key file and
# the data file are then compared byte by byte with what the rules give.
source "$(dirname "$0")/lib.sh" "$1"

type_text() { send_keys -l "$1"; }

home=${VELLAMOR_HOME%/}
start_shell
run_program /NOTSR
pass_title_box

# Opens the form with Ins; the list flushes keys typed while it draws, so
# nothing is typed before the form shows.
open_form() {
  send_keys "$1"
  wait_for "[Name Details]"
}
save_form() {
  send_keys F10
  wait_gone "[Name Details]"
  wait_for "$1"
}

# Ann Adams: a ZIP+4 code and a full telephone number; F10 from Notes, since
# the telephone editor has no F10 of its own.
open_form IC
type_text "Ann"; send_keys Enter Enter
type_text "Adams"; send_keys Enter Enter Enter Enter Enter
type_text "62701-1234"; send_keys Enter
type_text "2175550101"; send_keys Enter Down
save_form "Adams, Ann"

# Bob Baker: the names only.
open_form IC
type_text "Bob"; send_keys Enter Enter
type_text "Baker"; send_keys Enter
save_form "Baker, Bob"

# Cy Clark: a telephone number without its area code (Enter skips it).
open_form IC
type_text "Cy"; send_keys Enter Enter
type_text "Clark"; send_keys Enter Down Down Down Down Down Enter
type_text "5551234"; send_keys Enter Down
save_form "Clark, Cy"
wait_for "(   ) 555-1234"

# Baker becomes Young: entry 3 opens in the form and moves to the end. The
# list throws away keys typed while it draws: one key, then its highlight.
wait_for "→Adams, Ann"
send_keys Down
wait_for "→Baker, Bob"
open_form Enter
wait_for "Baker"
send_keys Enter Enter
type_text "Young"; send_keys Enter
save_form "Young, Bob"

# Delete Clark, now entry 3, where the highlight stayed; the question is
# answered with a click on the Y of "<Y>══<N>".
wait_for "→Clark, Cy"
send_keys DC
wait_for "OK TO DELETE?   Clark, Cy"
wait_for "<Y>══<N>"
mouse_press left 15 56
wait_gone "OK TO DELETE?"
wait_gone "Clark, Cy"

send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"

# --- what the rules give ----------------------------------------------------
pad() { printf "%-${2}.${2}s" "$1"; }
# A record in record order: first|last|title|street|suite|city|state|zip|phone1|phone2|notes1|notes2,
# then the reserved byte, which the record buffer keeps as a blank.
widths=(20 40 3 40 40 40 2 9 10 10 40 40)
record() {
  IFS='|' read -r -a f <<< "$1"
  for j in "${!widths[@]}"; do pad "${f[j]:-}" "${widths[j]}"; done
  printf ' '
}
entry() { printf '%s%s%3d' "$(pad "$1" 20)" "$(pad "$2" 10)" "$3"; }

{
  pad "" 66  # slot 0 and entry 1, blank
  entry "Adams, Ann" "2175550101" 2
  entry "Young, Bob" "" 3
  pad "" $((797 * 33))  # entries 4 to 800
  printf '\x1a'
} > "$E2E_TMP/key.expected"
{
  record "Ann|Adams||||||627011234|2175550101|||"
  record "Bob|Young||||||||||"
  pad "" 295  # Clark's record, blanked by the deletion
} > "$E2E_TMP/dat.expected"

key="$home/VELLAMOR.KEY"
dat="$home/VELLAMOR.DAT"
[ -f "$key" ] || fail "no key file"
[ -f "$dat" ] || fail "no data file"
[ "$(stat -c %s "$key")" -eq 26441 ] || fail "the key file is $(stat -c %s "$key") bytes"
[ "$(head -c 1 "$key" | od -An -tx1 | tr -d ' ')" = "fd" ] || fail "the key file does not begin with 0xFD"
[ "$(head -c 7 "$key" | tail -c 2 | od -An -tx1 | tr -d ' ')" = "4167" ] || fail "the length word is not 26433"
# Bytes 1 to 4 (segment and offset) are ignored by every reader.
tail -c +8 "$key" | cmp - "$E2E_TMP/key.expected" || fail "the key list differs"
[ "$(stat -c %s "$dat")" -eq $((4 * 295)) ] || fail "the data file is $(stat -c %s "$dat") bytes"
# Record 1 is never given to a contact; its bytes are undefined.
tail -c +296 "$dat" | cmp - "$E2E_TMP/dat.expected" || fail "the data file differs"
echo "PASS: three contacts added, one changed, one deleted; key and data file byte by byte"
