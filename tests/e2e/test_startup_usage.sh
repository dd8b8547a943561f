#!/usr/bin/env bash
# vellamor '/?' prints the usage lines as ordinary text on the shell's own
# screen (never the alternate one), ends with status 0, and leaves what the
# shell showed before in place.
source "$(dirname "$0")/lib.sh" "$1"

start_shell
type_line 'echo "before-$((6 * 7))"'
wait_for "before-42"
run_program '/?'
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status of the usage screen"

screen=$(screen_text)
for line in \
  "Vellamor v:5.0a" \
  "═══════════════════════════════════════" \
  "/Mono        Force B&W display on color monitors" \
  "/NoTSR       Run in real mode, NOT memory resident {TSR}" \
  "/NoMouse     Do not use the mouse features" \
  "/FileID=###  Use data file Number: ### (1-999)" \
  "/?           Display this list"; do
  grep -qF -- "$line" <<<"$screen" || fail "the usage screen lacks: $line"
done
grep -qF "before-42" <<<"$screen" || fail "the shell's earlier output is gone"
expect_eq "$(alternate_screen_on)" 0 "the usage screen went to the alternate screen"
if grep -qE $'\e|\\^\\[' <<<"$screen"; then fail "escape characters reached the screen as text"; fi
echo "ok"
