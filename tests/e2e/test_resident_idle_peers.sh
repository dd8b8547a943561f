#!/usr/bin/env bash
# Connections to the resident copy's socket that never say anything keep
# nobody waiting: behind 40 of them (more than the copy keeps) a starting
# copy's question is answered and Alt+T pops up, asleep and popped up alike.
# (One at a time, 40 silent peers would have held the copy for 40 seconds.)
source "$(dirname "$0")/resident_lib.sh" "$1"

key_file "Adams, John" 5551234567 2 >"$VELLAMOR_HOME/VELLAMOR.KEY"
start_resident_shell
start_resident

# hold_silent N: N connections that say nothing, held until the process ends.
hold_silent() {
  python3 -c '
import socket, sys, time
held = []
for _ in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    s.connect(sys.argv[1])
    held.append(s)
print("held", flush=True)
time.sleep(600)
' "$(resident_socket)" "$1" >"$E2E_TMP/held" &
  HOLDER=$!
  trap 'kill $HOLDER 2>/dev/null; resident_cleanup' EXIT
  wait_until 'grep -q held "$E2E_TMP/held"' "the silent connections were not made"
}

hold_silent 40
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer behind silent connections"
press M-t
wait_seen "│→Adams, John"
kill "$HOLDER"
hold_silent 40
expect_eq "$(ask C000 00FB)" "answer AX=C001 DX=00F5" "the answer while popped up, behind silent connections"
press Escape
wait_unseen "[Contact's Name]"
press M-t
wait_seen "│→Adams, John"
press Escape
wait_unseen "[Contact's Name]"
echo "ok"
