#!/usr/bin/env bash
# The resident copy's pop-up closed by force in the middle of the name
# details form, by tmux (display-popup -C) and by SIGTERM, SIGHUP, SIGINT
# and SIGKILL to the pop-up's client (the pop-up then closes by itself, as
# the activation ends as Leave does): the contact saved before is kept, the
# one being typed is not stored, the copy sleeps without using the CPU, and
# the same copy pops up again at the next Alt+T with everything there.
source "$(dirname "$0")/resident_lib.sh" "$1"

key_file "Adams, John" 5551234567 2 >"$VELLAMOR_HOME/VELLAMOR.KEY"
{ pad "" 295; pad "John" 20; pad "Adams" 40; pad "" 235; } >"$VELLAMOR_HOME/VELLAMOR.DAT"

# The pop-up clients of this test: vellamor-popup processes given a socket
# in its runtime directory.
popup_pids() {
  local d comm
  for d in /proc/[0-9]*; do
    read -r comm 2>/dev/null <"$d/comm" || continue
    [ "$comm" = vellamor-popup ] || continue
    { tr '\0' '\n' <"$d/cmdline"; } 2>/dev/null | grep -qF "$R_RUN/" && echo "${d#/proc/}"
  done
  return 0
}
key_names() { tail -c +8 "$VELLAMOR_HOME/VELLAMOR.KEY" | head -c 26433 | fold -w 33 | cut -c1-20 | grep -v '^ *$' || true; }
open_form_typing() { # $1: text typed into the first name, not saved
  press M-t
  wait_seen "[Contact's Name]"
  press IC
  wait_seen "[Name Details]"
  press -l "$1"
}

start_resident_shell
start_resident

# A contact saved, then another being typed when tmux closes the pop-up.
press M-t
wait_seen "│→Adams, John"
press IC
wait_seen "[Name Details]"
press -l Zed
press Enter Enter
press -l Zulu
press Enter F10
wait_seen "Zulu, Zed"
press Escape
wait_unseen "[Contact's Name]"
saved=$(cksum <"$VELLAMOR_HOME/VELLAMOR.KEY")
open_form_typing "Unsaved"
tm display-popup -C -c "$(user_client)"
wait_unseen "[Name Details]"
expect_eq "$(cksum <"$VELLAMOR_HOME/VELLAMOR.KEY")" "$saved" "the key file after the forced close"
expect_eq "$(key_names | tr -s ' ' | tr '\n' '/')" "Adams, John /Zulu, Zed /" "the names stored"

# The same copy serves again; each time its client is ended by a signal.
for sig in TERM HUP INT KILL; do
  open_form_typing "Gone"
  wait_until '[ -n "$(popup_pids)" ]' "SIG$sig: no pop-up client"
  kill -"$sig" $(popup_pids)
  wait_until '[ -z "$(popup_pids)" ]' "SIG$sig: the pop-up client outlived the signal"
  # The copy has tmux close the pop-up whose client has gone.
  wait_unseen "[Name Details]"
  expect_eq "$(cksum <"$VELLAMOR_HOME/VELLAMOR.KEY")" "$saved" "SIG$sig: the key file"
  # Asleep again, not spinning on the connection that went away.
  expect_idle "$DAEMON_PID" "SIG$sig, after its client went"
done
press M-t
wait_seen "Zulu, Zed"
wait_seen "Adams, John"
press Escape
wait_unseen "[Contact's Name]"
expect_eq "$(resident_pids)" "$DAEMON_PID" "the resident copies"
echo "ok"
