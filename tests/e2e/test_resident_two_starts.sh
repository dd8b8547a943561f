#!/usr/bin/env bash
# Two starts at the same moment, in two windows of one tmux server: one
# installs, the other waits for it and then prints the already-resident
# message; one copy is resident.
source "$(dirname "$0")/resident_lib.sh" "$1"

start_resident_shell
tm new-window -t "$E2E_PANE" "$R_SHELL"
line="$(printf %q "$E2E_PROGRAM"); echo started-status=\$?"
for w in 0 1; do
  wait_until "tm capture-pane -p -t $E2E_PANE:$w | grep -q '\\$'" "no prompt in window $w"
  tm send-keys -t "$E2E_PANE:$w" -l "$line"
done
tm send-keys -t "$E2E_PANE:0" Enter
tm send-keys -t "$E2E_PANE:1" Enter

window_text() { tm capture-pane -p -t "$E2E_PANE:$1"; }
installing=""
wait_until 'for w in 0 1; do window_text $w | grep -qF "Installed." && installing=$w; done; [ -n "$installing" ]' \
  "neither start shows the title box"
other=$((1 - installing))
window_text "$other" | grep -qF "v:5.0a" && fail "both starts show the title box"
tm send-keys -t "$E2E_PANE:$installing" Space
for w in 0 1; do
  wait_until "window_text $w | grep -qxF 'started-status=0'" "the start in window $w did not end with status 0"
done
window_text "$other" | grep -qxF "Vellamor is already installed.  Press <ALT>+T to activate it." ||
  fail "the waiting start did not find the copy"
window_text "$installing" | grep -qF "already installed" && fail "the installing start found a copy"
expect_eq "$(resident_pids | wc -l)" 1 "the number of resident copies"
echo "ok"
