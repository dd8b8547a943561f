#!/usr/bin/env bash
# The socket's path reaches the pop-up client through tmux's formats, tmux's
# command parser and the shell. A runtime directory whose name means
# something to each of them still works, and runs nothing it names.
# (A socket's path is short: 107 bytes at most.)
R_RUN_NAME="q' \"\$H #{pane_id}#(touch vq)"
source "$(dirname "$0")/resident_lib.sh" "$1"
cd "$E2E_TMP"  # where tmux, and a command it ran, would work

start_resident_shell
start_resident
press M-t
wait_seen "[Contact's Name]"
press Escape
wait_unseen "[Contact's Name]"
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer"

press M-t
wait_seen "[Contact's Name]"
press F10
wait_seen "Un-Install TSR"
press u
wait_unseen "[Contact's Name]"
wait_until '[ -z "$(resident_pids)" ]' "the copy is still resident after un-install"
expect_eq "$(binding_of M-t)" "" "Alt+T after un-install"
[ -e "$E2E_TMP/vq" ] && fail "the command in the directory's name ran"
echo "ok"
