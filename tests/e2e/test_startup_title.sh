#!/usr/bin/env bash
# A plain start shows the title box on the alternate screen, "Vellamor" in
# yellow followed by " v:5.0a", with its shadow; a key ends its wait, the
# list screen follows, Esc ends the program with status 0 and the shell's
# screen back as it was.
source "$(dirname "$0")/lib.sh" "$1"

start_shell
type_line 'echo "before-$((6 * 7))"'
wait_for "before-42"
run_program
wait_for "Vellamor v:5.0a"
expect_eq "$(alternate_screen_on)" 1 "the title box is not on the alternate screen"
screen=$(screen_text)
grep -qF "│ Vellamor v:5.0a              Address book       │" <<<"$screen" ||
  fail "the title line is not where it belongs"
grep -qF "╒═════════════════════════════════════════════════╕" <<<"$screen" || fail "no top frame"
coloured=$(screen_with_colours)
grep -qF $'\e[93mVellamor\e[37m v:5.0a' <<<"$coloured" || fail "the product name is not yellow"
grep -qF $'│\e[90m ' <<<"$coloured" || fail "no shadow beside the box"

send_keys Space
wait_for "<F10=Menu>"
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"
expect_eq "$(alternate_screen_on)" 0 "the alternate screen was not left"
screen_text | grep -qF "before-42" || fail "the shell's screen did not come back"
echo "ok"
