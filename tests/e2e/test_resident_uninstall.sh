#!/usr/bin/env bash
# "Un-Install TSR" removes the resident copy, its socket and its binding, and
# puts back the binding Alt+T had before. With Alt+T bound again by
# something else, un-install leaves the copy resident (Alt+Shift+T still
# reaches it). SIGTERM ends the copy as un-install does, asleep or popped
# up; so does the end of its tmux server. A copy killed outright leaves its
# bindings, which the next Alt+T (or the next copy's un-install) puts back
# as they were. No lock file is left behind.
source "$(dirname "$0")/resident_lib.sh" "$1"

uninstall() {
  press "$1"
  wait_seen "[Contact's Name]"
  press F10
  wait_seen "Un-Install TSR"
  press u
  wait_unseen "Un-Install TSR"
  wait_unseen "[Contact's Name]"
}

no_lock_files() {
  local left
  left=$(ls "$R_RUN/vellamor/" | grep '\.lock$' || true)
  [ -z "$left" ] || fail "$1: lock files left: $left"
}

start_resident_shell
tm bind-key -T root M-t display-message "the user's own Alt+T"
users_own=$(binding_of M-t)
start_resident
binding_of M-t | grep -qF "$(basename "$(resident_socket)")" || fail "Alt+T is not bound to the copy"
binding_of M-T | grep -qF "vellamor-popup" || fail "Alt+Shift+T is not bound to the copy"

# Removed: the copy, the socket, the binding; the one from before is back.
socket=$(resident_socket)
uninstall M-t
wait_until '[ -z "$(resident_pids)" ]' "the copy is still resident after un-install"
[ -e "$socket" ] && fail "the socket is still there"
expect_eq "$(binding_of M-t)" "$users_own" "Alt+T after un-install"
expect_eq "$(binding_of M-T)" "" "Alt+Shift+T after un-install"
no_lock_files "after un-install"

# Refused: Alt+T now leads elsewhere.
start_resident
tm bind-key -T root M-t display-message "another program's Alt+T"
others=$(binding_of M-t)
uninstall M-T
sleep 0.3
expect_eq "$(resident_pids)" "$DAEMON_PID" "the copy after a refused un-install"
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer after a refused un-install"
expect_eq "$(binding_of M-t)" "$others" "Alt+T after a refused un-install"
press M-T
wait_seen "[Contact's Name]"
press Escape
wait_unseen "[Contact's Name]"

# SIGTERM: the copy ends as un-install does, but leaves the other
# program's Alt+T alone.
socket=$(resident_socket)
kill -TERM "$DAEMON_PID"
wait_until '! kill -0 "$DAEMON_PID" 2>/dev/null' "the copy outlived SIGTERM"
[ -e "$socket" ] && fail "the socket outlived SIGTERM"
expect_eq "$(binding_of M-t)" "$others" "Alt+T after SIGTERM"
expect_eq "$(binding_of M-T)" "" "Alt+Shift+T after SIGTERM"
no_lock_files "after SIGTERM"

# SIGTERM while popped up: the binding goes with the copy all the same.
start_resident
press M-t
wait_seen "[Contact's Name]"
kill -TERM "$DAEMON_PID"
wait_until '! kill -0 "$DAEMON_PID" 2>/dev/null' "the popped-up copy outlived SIGTERM"
wait_unseen "[Contact's Name]"
expect_eq "$(binding_of M-t)" "$others" "Alt+T after SIGTERM in a pop-up"
expect_eq "$(binding_of M-T)" "" "Alt+Shift+T after SIGTERM in a pop-up"
[ -n "$(ls "$R_RUN/vellamor/" | grep '\.sock$' || true)" ] && fail "the socket outlived SIGTERM in a pop-up"
no_lock_files "after SIGTERM in a pop-up"

# Killed outright: the next Alt+T says there is no copy, and the keys lead
# where they did before.
start_resident
kill -KILL "$DAEMON_PID"
wait_until '! kill -0 "$DAEMON_PID" 2>/dev/null' "the copy outlived SIGKILL"
press M-t
wait_seen "Vellamor is not resident"
press x
wait_unseen "Vellamor is not resident"
expect_eq "$(binding_of M-t)" "$others" "Alt+T after the copy was killed and Alt+T pressed"
expect_eq "$(binding_of M-T)" "" "Alt+Shift+T after the copy was killed and Alt+T pressed"
# Killed, then started again: its un-install gives back what the first had saved.
start_resident
kill -KILL "$DAEMON_PID"
wait_until '! kill -0 "$DAEMON_PID" 2>/dev/null' "the copy outlived SIGKILL"
start_resident
uninstall M-T
wait_until '[ -z "$(resident_pids)" ]' "the copy is still resident after un-install"
expect_eq "$(binding_of M-t)" "$others" "Alt+T after a killed copy's successor was un-installed"
no_lock_files "after the killed copies"
[ -z "$(ls "$R_RUN/vellamor/")" ] || fail "files left after un-install: $(ls "$R_RUN/vellamor/")"

# The tmux server ends: so does the copy, and its socket goes.
start_resident
socket=$(resident_socket)
tm kill-server
wait_until '! kill -0 "$DAEMON_PID" 2>/dev/null' "the copy outlived its tmux server"
[ -e "$socket" ] && fail "the socket outlived the copy"
no_lock_files "after the end of the tmux server"
echo "ok"
