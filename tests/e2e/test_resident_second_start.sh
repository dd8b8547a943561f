#!/usr/bin/env bash
# A copy is resident: a second start prints the already-resident message and
# ends without showing anything, and the resident copy shows nothing either;
# "/NOTSR" runs a full activation in the shell's own pane instead. The
# socket answers the multiplex request only: other AX and DX values get no
# answer, and a connection from another user is refused before anything is
# read. The copy works on after each of these.
source "$(dirname "$0")/resident_lib.sh" "$1"

start_resident_shell
start_resident
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer to the multiplex request"
# Linux pages memory itself: no swap file.
[ -e "$VELLAMOR_HOME/Vellamor.\$\$\$" ] && fail "a swap file was written"

# The second start.
type_line "clear"
run_program
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "the status of the second start"
screen_text | grep -qxF "Vellamor is already installed.  Press <ALT>+T to activate it." ||
  fail "no already-resident message"
screen_text | grep -qF "v:5.0a" && fail "the second start showed the title box"
expect_eq "$(alternate_screen_on)" 0 "the second start left the alternate screen on"
seen | grep -qF "[Contact's Name]" && fail "the resident copy showed its list"
expect_eq "$(resident_pids)" "$DAEMON_PID" "the resident copies after the second start"

# "/NOTSR": no check, the whole program in the pane, no "Installed." line.
run_program /NOTSR
if title_box_or "[Contact's Name]"; then
  screen_text | grep -qF "Installed." && fail "the /NOTSR start says it is installed"
  send_keys Space
fi
wait_for "[Contact's Name]"
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "the status of the /NOTSR start"
expect_eq "$(resident_pids)" "$DAEMON_PID" "the resident copies after the /NOTSR start"

# Other values get no answer; the copy stays as it was.
for words in "C000 00FC" "C001 00FB" "0000 0000" "FFFF FFFF"; do
  expect_eq "$(ask $words)" "no answer" "the answer to $words"
done

# Another user: the directory and the socket opened up for this test, so
# that only the peer check stands in the way.
probe="$E2E_TMP/probe/vellamor-popup"
mkdir -p "$(dirname "$probe")" && cp "$R_CLIENT" "$probe" && chmod 755 "$(dirname "$probe")" "$probe"
socket=$(resident_socket)
chmod 711 "$E2E_TMP" "$R_RUN" "$R_RUN/vellamor"
chmod 777 "$socket"
as_nobody=$(setpriv --reuid=nobody --regid=nogroup --clear-groups "$probe" --ask "$socket" C000 00FB || true)
chmod 700 "$E2E_TMP" "$R_RUN" "$R_RUN/vellamor"
chmod 600 "$socket"
expect_eq "$as_nobody" "no answer" "the answer to another user"

expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer at the end"
press M-t
wait_seen "[Contact's Name]"
press Escape
wait_unseen "[Contact's Name]"
echo "ok"
