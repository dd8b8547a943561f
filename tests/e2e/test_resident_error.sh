#!/usr/bin/env bash
# An uncaught error ends the resident copy too: a data file that cannot be
# opened shows the error window in the pop-up, which waits for a key; then
# the copy ends as un-install does (socket and binding gone).
source "$(dirname "$0")/resident_lib.sh" "$1"

start_resident_shell
start_resident
socket=$(resident_socket)
# A directory where the data file belongs: opening it fails.
mkdir "$VELLAMOR_HOME/VELLAMOR.DAT"

press M-t
wait_seen " VELLAMOR !ERROR! "
wait_seen "Error#"
sleep 0.3
seen | grep -qF " VELLAMOR !ERROR! " || fail "the pop-up did not wait for a key"
expect_eq "$(resident_pids)" "$DAEMON_PID" "the copy while the error shows"
press Space
wait_unseen " VELLAMOR !ERROR! "
wait_until '[ -z "$(resident_pids)" ]' "the copy is still resident after the error"
[ -e "$socket" ] && fail "the socket is still there"
expect_eq "$(binding_of M-t)" "" "Alt+T after the error"
echo "ok"
