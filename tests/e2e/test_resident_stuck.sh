#!/usr/bin/env bash
# A resident copy that cannot answer never holds the user's tmux client:
# stopped before Alt+T, the pop-up says in one line that it does not answer,
# a key closes it and the shell takes keys again; stopped in the middle of
# the list, the pop-up says it has stopped answering, and a key closes it.
# Let go again, the copy finds those pop-ups gone and serves the next Alt+T.
source "$(dirname "$0")/resident_lib.sh" "$1"

key_file "Adams, John" 5551234567 2 >"$VELLAMOR_HOME/VELLAMOR.KEY"
start_resident_shell
start_resident
trap 'kill -CONT $DAEMON_PID 2>/dev/null; resident_cleanup' EXIT

# the shell takes a line typed through the client
shell_answers() {
  press -l "echo shell-answers-$1"
  press Enter
  wait_seen "shell-answers-$1"
}

kill -STOP "$DAEMON_PID"
press M-t
wait_seen "Vellamor does not answer (it has not started within 2 seconds). Press a key."
press x
wait_unseen "Vellamor does not answer"
shell_answers 1
kill -CONT "$DAEMON_PID"

press M-t
wait_seen "│→Adams, John"
kill -STOP "$DAEMON_PID"
wait_seen "Vellamor has stopped answering. Press a key."
press x
wait_unseen "[Contact's Name]"
shell_answers 2
kill -CONT "$DAEMON_PID"

expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer once the copy goes on"
press M-t
wait_seen "│→Adams, John"
press Escape
wait_unseen "[Contact's Name]"
expect_eq "$(resident_pids)" "$DAEMON_PID" "the resident copies"
echo "ok"
