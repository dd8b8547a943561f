#!/usr/bin/env bash
# The keyboard belongs to the program: while it runs its terminal is in raw
# mode, so Ctrl+S, Ctrl+Q, Ctrl+Z, Ctrl+\ and Ctrl+C typed in the form are
# keys the field editor refuses; nothing freezes, stops or ends. Letters of
# code page 437 typed in UTF-8 are stored as their bytes. SIGTSTP sent from
# outside stops the program with the shell's terminal modes back, and "fg"
# brings the form back drawn whole; so does "fg" after SIGSTOP. Afterwards `stty -a` shows the modes of
# before.
source "$(dirname "$0")/lib.sh" "$1"

home=${VELLAMOR_HOME%/}
pid_file="$E2E_TMP/pid"
stty_now() { rm -f "$1"; type_line "stty -a >$(printf %q "$1")"; wait_until "[ -s $(printf %q "$1") ]" "stty did not run"; }

start_shell
stty_now "$E2E_TMP/stty.before"
# Started by hand, not by run_program: a stopped job would let the shell go
# on to the status line at once.
type_line "sh -c 'echo \$\$ >$(printf %q "$pid_file"); exec \"\$0\" /NOTSR' $(printf %q "$E2E_PROGRAM")"
pass_title_box x
pid=$(program_pid)
send_keys IC
wait_for "[Name Details]"

tty=$(tm display-message -p -t "$E2E_PANE" '#{pane_tty}')
modes=$(stty -a -F "$tty")
for m in -ixon -isig -iexten -icanon -echo; do
  grep -qw -- "$m" <<<"$modes" || fail "the program's terminal is not in raw mode: no $m in: $modes"
done

# The control keys, then a name; were any of them a signal or flow control,
# the name would never show.
for k in C-s C-q C-z 'C-\' C-c; do send_keys "$k"; done
send_keys -l "Zoë"
wait_for "Zoë"
kill -0 "$pid" 2>/dev/null || fail "the program ended on a control key"

# A stop from outside: the shell's screen and modes, then the form again.
kill -TSTP "$pid"
wait_for "Stopped"
expect_eq "$(alternate_screen_on)" 0 "stopped: the alternate screen was not left"
stty_now "$E2E_TMP/stty.stopped"
diff "$E2E_TMP/stty.before" "$E2E_TMP/stty.stopped" >&2 || fail "stopped: the terminal modes differ"
type_line fg
wait_for "[Name Details]"
wait_for "Zoë"
modes=$(stty -a -F "$tty")
grep -qw -- -isig <<<"$modes" || fail "continued: the terminal is not in raw mode again"

send_keys Enter Enter
send_keys -l "Müller"
wait_for "Müller"

# SIGSTOP cannot be caught: the terminal stays as it is while the shell
# writes over the form; the continuation draws the form whole again.
kill -STOP "$pid"
wait_for "Stopped"
type_line fg
wait_gone "Stopped"
wait_for "[Name Details]"
wait_for "Müller"
send_keys Enter F10  # F10 keeps what Enter confirmed
wait_for "Müller, Zoë"
send_keys Escape
wait_until "! kill -0 $pid 2>/dev/null" "the program did not end"
wait_for '$'
stty_now "$E2E_TMP/stty.after"
diff "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" >&2 || fail "after the end: the terminal modes differ"
expect_eq "$(alternate_screen_on)" 0 "after the end: the alternate screen was not left"

# Stored as code page 437: u-umlaut 0x81, e-diaeresis 0x89 (compared as bytes).
export LC_ALL=C
pad() { printf "%-${2}.${2}s" "$1"; }
printf -v first 'Zo\x89'
printf -v last 'M\x81ller'
expected_entry="$(pad "$last, $first" 20)$(pad "" 10)  2"
expected_record="$(pad "$first" 20)$(pad "$last" 40)"
[ "$(tail -c +8 "$home/VELLAMOR.KEY" | head -c 99 | tail -c 33)" = "$expected_entry" ] ||
  fail "the key entry is not the code page 437 name: $(tail -c +74 "$home/VELLAMOR.KEY" | head -c 33 | od -An -c)"
[ "$(tail -c +296 "$home/VELLAMOR.DAT" | head -c 60)" = "$expected_record" ] ||
  fail "the record is not the code page 437 name: $(tail -c +296 "$home/VELLAMOR.DAT" | head -c 60 | od -An -c)"
echo "ok"
