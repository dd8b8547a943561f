#!/usr/bin/env bash
# The resident copy over another program: a first start shows "Installed."
# and gives the prompt back; Alt+T over `less` pops the list up over the
# pane's text, keys work, Esc puts the pane back exactly; the next pop-up
# opens on the same entry; Alt+Shift+T opens it too, Ctrl+Alt+T does not; a
# second client's Alt+T while it is up changes nothing; a pop-up closed by
# force leaves the copy idle, and the next Alt+T works.
source "$(dirname "$0")/resident_lib.sh" "$1"

key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 "Cole, Eve" 5553456789 4 \
  >"$VELLAMOR_HOME/VELLAMOR.KEY"
seq 1 200 | sed 's/^/a line of the file, number /' >"$E2E_TMP/file.txt"

start_resident_shell
start_resident
type_line "less $(printf %q "$E2E_TMP/file.txt")"
wait_seen "a line of the file, number 24"
before=$(settled seen_with_colours)

# Alt+T: the list over the pane's text.
press M-t
wait_seen "│→Adams, John"
view=$(seen)
grep -qE "^a line of the file, ╒\[Contact's Name\]" <<<"$view" || fail "the list is not over the pane's text"
grep -qF "a line of the file, number 24" <<<"$view" || fail "the pane's text under the pop-up is gone"
press Down
wait_seen "│→Baker, Ann"
press Escape
wait_unseen "[Contact's Name]"
wait_screen_is seen_with_colours "$before" "the pane after the pop-up"

# The same entry next time, by Alt+Shift+T as well.
press M-T
wait_seen "│→Baker, Ann"
press Escape
wait_unseen "[Contact's Name]"

# Ctrl+Alt+T is another key: less gets it, nothing pops up. (A key that
# does nothing can only be waited for.)
press C-M-t
sleep 0.5
seen | grep -qF "[Contact's Name]" && fail "Ctrl+Alt+T popped the list up"
before=$(settled seen_with_colours)

# A second client's Alt+T while the pop-up is up: busy, nothing else.
press M-t
wait_seen "│→Baker, Ann"
second="${E2E_SERVER}_second"
trap 'end_tmux "$second"; resident_cleanup' EXIT
tmux -L "$second" -f "$E2E_TMP/tmux.conf" new-session -d -s second -x 80 -y 25 \
  "TMUX= exec tmux -L '$E2E_SERVER' attach -t '$E2E_PANE'"
wait_until '[ "$(user_clients | wc -l)" -eq 2 ]' "the second client never attached"
tmux -L "$second" send-keys -t second M-t
sleep 0.5
tmux -L "$second" capture-pane -p -t second | grep -qF "[Contact's Name]" && fail "a second pop-up opened"
end_tmux "$second"
press Down
wait_seen "│→Cole, Eve"

# Closed by force: the activation ends as Leave does; the copy sleeps.
tm display-popup -C -c "$(user_client)"
wait_unseen "[Contact's Name]"
# Its answer comes from Sleep: the copy is asleep again, and stays idle.
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer after a forced close"
expect_idle "$DAEMON_PID" "after a forced close"
press M-t
wait_seen "│→Cole, Eve"
press Escape
wait_unseen "[Contact's Name]"
wait_screen_is seen_with_colours "$before" "the pane after the last pop-up"
expect_eq "$(resident_pids)" "$DAEMON_PID" "the resident copies"
echo "ok"
