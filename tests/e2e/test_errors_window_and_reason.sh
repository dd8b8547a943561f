#!/usr/bin/env bash
# An uncaught error leaves the error window on the shell's screen in its
# colours (the number and the address in bright white on black), followed by
# one line on standard error in the system's words: the file's name and the
# reason.
source "$(dirname "$0")/lib.sh" "$1"

start_shell
type_line "VELLAMOR_HOME=/nonexistent/x $(printf %q "$E2E_PROGRAM") /NOTSR 2>$(printf %q "$E2E_TMP/err"); echo vellamor-status=\$?"
# The title box ends at once; the data set's files are opened next.
if title_box_or " VELLAMOR !ERROR! "; then send_keys x; fi
wait_for "vellamor-status=1"
wait_for " VELLAMOR !ERROR! "
expect_eq "$(alternate_screen_on)" 0 "the window is not on the shell's screen"
screen=$(screen_with_colours)
row=$(grep -F "Error#" <<<"$screen") || fail "no Error# row"
# tmux gives bright white as 97 (or bold 37) on 40; light grey as 37.
grep -qE $'\e\\[[0-9;]*(97|1;37)[0-9;]*m76' <<<"$row" ||
  fail "the error number is not bright white: $(cat -v <<<"$row")"
grep -qE $'Address#[^0-9]*\e\\[[0-9;]*(97|1;37)[0-9;]*m[0-9]+' <<<"$row" ||
  fail "the address is not bright white: $(cat -v <<<"$row")"
if grep -qE $'\e\\[[0-9;]*(97|1;37)[0-9;]*m[^\e]*Error#' <<<"$row"; then
  fail "Error# is bright, not light grey: $(cat -v <<<"$row")"
fi
expect_eq "$(cat "$E2E_TMP/err")" "vellamor: /nonexistent/x/VELLAMOR.DAT: No such file or directory" "the line on standard error"
echo "ok"
