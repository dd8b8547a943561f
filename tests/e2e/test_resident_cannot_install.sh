#!/usr/bin/env bash
# Failing to go resident is run-time error 5: the error window on the
# user's screen, status 1, and nothing left resident or bound. (Here the
# socket's path is longer than a socket's path may be.)
R_RUN_NAME=$(printf 'r%.0s' {1..90})
source "$(dirname "$0")/resident_lib.sh" "$1"

start_resident_shell
tm bind-key -T root M-t display-message "the user's own Alt+T"
users_own=$(binding_of M-t)
run_program
if title_box_or " VELLAMOR !ERROR! "; then send_keys Space; fi
wait_for_exit
expect_eq "$PROGRAM_STATUS" 1 "the status of a start that could not go resident"
screen_text | grep -qF " VELLAMOR !ERROR! " || fail "no error window"
screen_text | grep -qF "Error# 5 " || fail "not run-time error 5"
wait_until '[ -z "$(resident_pids)" ]' "a copy stayed resident"
expect_eq "$(binding_of M-t)" "$users_own" "Alt+T"
expect_eq "$(binding_of M-T)" "" "Alt+Shift+T"
expect_eq "$(ls "$R_RUN/vellamor" | grep -c sock || true)" 0 "sockets left behind"
echo "ok"
