#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT at every screen: the program ends by the signal
# (status 128 + its number), the terminal is put back (normal screen, the
# same stty modes as before), and the stored contact and files are untouched.
# Then the terminal really closed (its tmux window killed) with the form open:
# the program goes and nothing stored changes.
source "$(dirname "$0")/lib.sh" "$1"

pad() { printf "%-${2}.${2}s" "$1"; }
# One contact, "Kept, Contact" in record 2, as the program stores it.
printf '\xfd\x00\x00\x00\x00\x41\x67' >"${VELLAMOR_HOME}VELLAMOR.KEY"
{ pad "" 66; printf '%s%s%3d' "$(pad "Kept, Contact" 20)" "$(pad 5551234567 10)" 2
  pad "" $((33 * 798)); printf '\x1a'; } >>"${VELLAMOR_HOME}VELLAMOR.KEY"
{ pad "" 295; pad "Contact" 20; pad "Kept" 40; pad "" 235; } >"${VELLAMOR_HOME}VELLAMOR.DAT"

# The stored files (the catalogue is made when first opened; it stores no contact).
snapshot() { (cd "$VELLAMOR_HOME" && for f in VELLAMOR.KEY VELLAMOR.DAT VELLAMOR.CFG; do printf '%s ' "$f"; cksum <"$f"; done); }

open_list() {
  run_program /NOTSR
  wait_for "v:5.0a"
  send_keys Space
  wait_for "[Contact's Name]"
}
# Each screen: the keys from the list and a text it shows.
declare -A keys=([list]="" [form]="IC" [delete]="DC" [menu]="F10" [settings]="F10 s" [catalogue]="F10 f"
  [report]="F10 p")
declare -A shows=([list]="Kept, Contact" [form]="[Name Details]" [delete]="OK TO DELETE?"
  [menu]="[Options Menu]" [settings]="6] About Vellamor" [catalogue]="File Selection" [report]="Report Type")
declare -A number=([TERM]=15 [HUP]=1 [INT]=2)

start_shell
type_line "stty -a >$(printf %q "$E2E_TMP/stty.before")"
wait_until "[ -s $(printf %q "$E2E_TMP/stty.before") ]" "stty did not run"
open_list  # the first run makes the configuration file
send_keys Escape
wait_for_exit
before=$(snapshot)

for screen in list form delete menu settings catalogue report; do
  for sig in TERM HUP INT; do
    type_line clear
    wait_gone "vellamor-status="
    wait_gone "Kept, Contact"
    open_list
    for k in ${keys[$screen]}; do
      [[ $k == ? ]] && send_keys -l "$k" || send_keys "$k"
      # The menu drops what was typed before it opened: its letter waits for it.
      if [ "$k" = F10 ]; then wait_for "[Options Menu]"; fi
    done
    wait_for "${shows[$screen]}"
    # The typed name must have reached the program, or the shell gets it.
    if [ "$screen" = form ]; then send_keys -l "Unsaved"; wait_for "Unsaved"; fi
    pid=$(program_pid)
    kill -"$sig" "$pid"
    if [ "$sig" = INT ]; then
      # The shell takes a job ended by SIGINT for a Ctrl-C of its own and
      # drops the rest of the line: no status to read, only the ending.
      wait_until "! kill -0 $pid 2>/dev/null" "$screen, SIGINT: the program did not end"
      # tmux may not have taken in the last bytes the program wrote yet.
      wait_until '[ "$(alternate_screen_on)" = 0 ]' "$screen, SIGINT: the alternate screen was not left"
    else
      wait_for_exit
      expect_eq "$PROGRAM_STATUS" $((128 + number[$sig])) "$screen, SIG$sig: status"
    fi
    expect_eq "$(alternate_screen_on)" 0 "$screen, SIG$sig: the alternate screen was not left"
    rm -f "$E2E_TMP/stty.after"
    type_line "stty -a >$(printf %q "$E2E_TMP/stty.after")"
    wait_until "[ -s $(printf %q "$E2E_TMP/stty.after") ]" "stty did not run"
    diff "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" >&2 || fail "$screen, SIG$sig: the terminal modes differ"
    expect_eq "$(snapshot)" "$before" "$screen, SIG$sig: the files"
  done
done

# The terminal closed under the program: its own tmux window killed.
tm new-window -d -n closing "env -i PATH=$PATH LANG=C.UTF-8 TERM=$E2E_TERM VELLAMOR_HOME=$VELLAMOR_HOME $(printf %q "$E2E_PROGRAM") /NOTSR"
closing_pid=$(tm list-panes -t closing -F '#{pane_pid}')
wait_until 'tm capture-pane -p -t closing | grep -qF "v:5.0a"' "the program never started in the second window"
tm send-keys -t closing Space
wait_until 'tm capture-pane -p -t closing | grep -qF "[Contact'"'"'s Name]"' "no list in the second window"
tm send-keys -t closing IC
wait_until 'tm capture-pane -p -t closing | grep -qF "[Name Details]"' "no form in the second window"
tm send-keys -t closing -l "Unsaved"
wait_until 'tm capture-pane -p -t closing | grep -qF "Unsaved"' "the typed name never reached the form"
tm kill-window -t closing
wait_until "! kill -0 $closing_pid 2>/dev/null" "the program outlived its terminal"
expect_eq "$(snapshot)" "$before" "terminal closed: the files"
echo "ok"
