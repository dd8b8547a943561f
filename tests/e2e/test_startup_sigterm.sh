#!/usr/bin/env bash
# SIGTERM while the title box waits: the program ends by that signal, the
# terminal is put back (normal screen, modes exactly as before), and the
# shell's prompt takes the next command.
source "$(dirname "$0")/lib.sh" "$1"

start_shell
type_line "stty -a >$(printf %q "$E2E_TMP/stty.before")"
wait_until "[ -s $(printf %q "$E2E_TMP/stty.before") ]" "stty did not run"
run_program
wait_for "Vellamor v:5.0a"
kill -TERM "$(program_pid)"
wait_for_exit
expect_eq "$PROGRAM_STATUS" 143 "status after SIGTERM (128 + 15)"
expect_eq "$(alternate_screen_on)" 0 "the alternate screen was not left"
wait_gone "Vellamor v:5.0a"

type_line "stty -a >$(printf %q "$E2E_TMP/stty.after"); echo \"prompt-\$((6 * 7))\""
wait_for "prompt-42"
diff "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" >&2 || fail "the terminal modes differ after SIGTERM"
echo "ok"
