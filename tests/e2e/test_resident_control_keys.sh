#!/usr/bin/env bash
# The pop-up's terminal is in raw mode while the resident copy uses it:
# Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z and Ctrl+\ typed in the pop-up's form reach
# the program as keys (none ends the pop-up's client or freezes it), a name
# typed after them is saved, and Esc closes the pop-up with the copy still
# resident.
source "$(dirname "$0")/resident_lib.sh" "$1"

start_resident_shell
start_resident
press M-t
wait_seen "[Contact's Name]"

# The pop-up's terminal, as the copy holds it.
popup_tty=""
for fd in /proc/"$DAEMON_PID"/fd/*; do
  target=$(readlink "$fd" 2>/dev/null || true)
  if [[ $target == /dev/pts/* ]]; then popup_tty=$target; break; fi
done
[ -n "$popup_tty" ] || fail "the copy holds no terminal while popped up"
modes=$(stty -a -F "$popup_tty")
for m in -ixon -isig -iexten -icanon -echo; do
  grep -qw -- "$m" <<<"$modes" || fail "the pop-up's terminal is not in raw mode: no $m in: $modes"
done

press IC
wait_seen "[Name Details]"
for k in C-c C-s C-q C-z 'C-\'; do press "$k"; done
press -l "Zoë"
wait_seen "Zoë"
press Enter Enter
press -l "Müller"
wait_seen "Müller"
press Enter F10
wait_seen "Müller, Zoë"
press Escape
wait_unseen "[Contact's Name]"
kill -0 "$DAEMON_PID" 2>/dev/null || fail "the resident copy is gone"
echo "ok"
